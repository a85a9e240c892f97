#include "platform/widgets/list_box.h"

#include "platform/host/error.h"

#include <QEvent>
#include <QListWidget>
#include <QScrollBar>

namespace platform {

namespace {

// Ends a stretch of code changes to the list, restoring the previous state of the guard.
struct Quiet {
    bool& flag;
    bool old;
    explicit Quiet(bool& f) : flag(f), old(f) { flag = true; }
    ~Quiet() { flag = old; }
};

constexpr int ErrInvalidPropertyValue = 380;

}  // namespace

ListBox::ListBox(QWidget* parent) : InnerControl(parent), list_(new QListWidget(this)) {
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setUniformItemSizes(true);
    list_->viewport()->installEventFilter(this);
    // One Click per user action: a change of the current entry, or a click on the current one.
    onInner(list_, &QListWidget::currentRowChanged, [this](int) {
        if (quiet_) return;
        clickedThisPress_ = true;
        emit Click();
    });
    onInner(list_, &QListWidget::itemClicked, [this](QListWidgetItem*) {
        const bool clicked = clickedThisPress_;
        clickedThisPress_ = false;
        if (!clicked) emit Click();   // last: its handler may destroy the list
    });
    onInner(list_, &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) { emit DblClick(); });
    setInner(list_);
    setFocusProxy(list_);
    setFocusPolicy(Qt::StrongFocus);
    setBackColor(SysColor::Window);
    setForeColor(SysColor::WindowText);
    keepNoCurrentOnFocus();
}

// Qt makes the first entry current when a list with none takes the focus from the keyboard;
// here entering a list chooses nothing (and raises no Click) until the user does. A current
// index set once through the view stops that, until the list is cleared.
void ListBox::keepNoCurrentOnFocus() {
    Quiet q(quiet_);
    list_->setCurrentIndex(QModelIndex());
}

bool ListBox::eventFilter(QObject* watched, QEvent* e) {
    if (watched == list_->viewport() && e->type() == QEvent::MouseButtonPress) clickedThisPress_ = false;
    return InnerControl::eventFilter(watched, e);
}

void ListBox::check(int index) const {
    if (index < 0 || index >= list_->count()) throw Error(ErrInvalidArrayIndex);
}

void ListBox::AddItem(const QString& item) { AddItem(item, list_->count()); }

void ListBox::AddItem(const QString& item, int index) {
    if (index < 0 || index > list_->count()) throw Error(ErrInvalidCall);
    Quiet q(quiet_);
    list_->insertItem(index, item);
}

void ListBox::RemoveItem(int index) {
    check(index);
    Quiet q(quiet_);
    const bool wasCurrent = list_->currentRow() == index;
    delete list_->takeItem(index);
    // Qt would make the next entry current; removing the current entry leaves none.
    if (wasCurrent) {
        list_->setCurrentRow(-1);
        list_->clearSelection();
    }
}

void ListBox::Clear() {
    Quiet q(quiet_);
    list_->clear();
    list_->setCurrentRow(-1);
    keepNoCurrentOnFocus();
}

QString ListBox::List(int index) const {
    check(index);
    return list_->item(index)->text();
}

void ListBox::setList(int index, const QString& text) {
    check(index);
    list_->item(index)->setText(text);
}

bool ListBox::Selected(int index) const {
    check(index);
    return list_->item(index)->isSelected();
}

void ListBox::setSelected(int index, bool selected) {
    check(index);
    if (multiSelect_ == MultiSelectNone) {
        if (selected) setListIndex(index);
        else if (list_->currentRow() == index) list_->item(index)->setSelected(false);
        return;
    }
    list_->item(index)->setSelected(selected);
}

int ListBox::ItemData(int index) const {
    check(index);
    return list_->item(index)->data(Qt::UserRole).toInt();
}

void ListBox::setItemData(int index, int data) {
    check(index);
    list_->item(index)->setData(Qt::UserRole, data);
}

int ListBox::ListCount() const { return list_->count(); }

int ListBox::ListIndex() const { return list_->currentRow(); }

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= list_->count()) throw Error(ErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    if (index == -1) {
        {
            Quiet q(quiet_);
            list_->setCurrentRow(-1);
        }
        list_->clearSelection();
        return;
    }
    // A change of ListIndex from code raises Click like a user's choice.
    if (multiSelect_ == MultiSelectNone) list_->setCurrentRow(index);
    else list_->setCurrentRow(index, QItemSelectionModel::NoUpdate);
}

int ListBox::SelCount() const { return int(list_->selectedItems().size()); }

void ListBox::setMultiSelect(int m) {
    multiSelect_ = m;
    switch (m) {
        case MultiSelectSimple: list_->setSelectionMode(QAbstractItemView::MultiSelection); break;
        case MultiSelectExtended: list_->setSelectionMode(QAbstractItemView::ExtendedSelection); break;
        default: list_->setSelectionMode(QAbstractItemView::SingleSelection); break;
    }
}

void ListBox::setColumns(int n) {
    columns_ = std::max(0, n);
    layoutColumns();
}

QString ListBox::Text() const {
    const QListWidgetItem* it = list_->currentItem();
    return it ? it->text() : QString();
}

void ListBox::resizeEvent(QResizeEvent* e) {
    InnerControl::resizeEvent(e);
    layoutColumns();
}

// With columns, entries fill each column top to bottom and the next one to its right; the
// visible width holds exactly `columns_` of them.
void ListBox::layoutColumns() {
    if (columns_ == 0) {
        list_->setFlow(QListView::TopToBottom);
        list_->setWrapping(false);
        list_->setGridSize(QSize());
        list_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        return;
    }
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const int frame = list_->frameWidth() * 2;
    const int w = std::max(1, (width() - frame) / columns_);
    const int h = list_->fontMetrics().height() + 2;
    list_->setGridSize(QSize(w, h));
}

}  // namespace platform
