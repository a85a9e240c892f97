#include "platform/widgets/list_box.h"

#include "platform/host/error.h"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <utility>

namespace platform {

// The entries: texts with their item data, or a count of virtual entries whose texts are made
// when asked for.
class ListBoxModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : count(); }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= count()) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole) return text(index.row());
        if (role == Qt::UserRole) return itemData(index.row());
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    int count() const { return make_ ? virtualCount_ : int(texts_.size()); }
    bool isVirtual() const { return bool(make_); }
    QString text(int row) const { return make_ ? make_(row) : texts_[row]; }
    int itemData(int row) const { return make_ ? 0 : data_[row]; }

    void insert(int row, const QString& t) {
        materialise();
        beginInsertRows(QModelIndex(), row, row);
        texts_.insert(row, t);
        data_.insert(row, 0);
        endInsertRows();
    }
    void remove(int row) {
        materialise();
        beginRemoveRows(QModelIndex(), row, row);
        texts_.removeAt(row);
        data_.removeAt(row);
        endRemoveRows();
    }
    void setText(int row, const QString& t) {
        materialise();
        texts_[row] = t;
        emit dataChanged(index(row), index(row));
    }
    void setItemData(int row, int d) {
        materialise();
        data_[row] = d;
    }
    void clear() { reset(0, {}); }
    void reset(int count, std::function<QString(int)> make) {
        beginResetModel();
        texts_.clear();
        data_.clear();
        make_ = std::move(make);
        virtualCount_ = make_ ? count : 0;
        endResetModel();
    }

private:
    // Virtual entries become ordinary ones with the same texts: nothing the view shows changes.
    void materialise() {
        if (!make_) return;
        texts_.reserve(virtualCount_);
        for (int i = 0; i < virtualCount_; ++i) texts_ << make_(i);
        data_ = QList<int>(virtualCount_, 0);
        make_ = nullptr;
        virtualCount_ = 0;
    }

    QStringList texts_;
    QList<int> data_;
    std::function<QString(int)> make_;
    int virtualCount_ = 0;
};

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

ListBox::ListBox(QWidget* parent) : InnerControl(parent), list_(new QListView(this)), model_(new ListBoxModel(this)) {
    list_->setModel(model_);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setUniformItemSizes(true);
    list_->viewport()->installEventFilter(this);
    // The entries, the current one and the selection as their properties tell them, before
    // any Click of the same change (connected first, they are told first).
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        onInner(model_, signal, [this](auto&&...) { notifyList(); });
    onInner(model_, &QAbstractItemModel::modelReset, [this](auto&&...) { notifyList(); });
    onInner(model_, &QAbstractItemModel::dataChanged, [this](auto&&...) { notifyList(); });
    onInner(list_->selectionModel(), &QItemSelectionModel::currentChanged, [this](auto&&...) { notifyList(); });
    onInner(list_->selectionModel(), &QItemSelectionModel::selectionChanged, [this](auto&&...) { notifyList(); });
    // One Click per user action: a change of the current entry, or a click on the current one.
    onInner(list_->selectionModel(), &QItemSelectionModel::currentChanged, [this](const QModelIndex&, const QModelIndex&) {
        if (quiet_) return;
        clickedThisPress_ = true;
        emit Click();
    });
    onInner(list_, &QAbstractItemView::clicked, [this](const QModelIndex&) {
        const bool clicked = clickedThisPress_;
        clickedThisPress_ = false;
        if (!clicked) emit Click();   // last: its handler may destroy the list
    });
    onInner(list_, &QAbstractItemView::doubleClicked, [this](const QModelIndex&) { emit DblClick(); });
    // Whether the columns need a scroll bar depends on how many entries there are.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, signal, this, [this] { updateScrollBar(); });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateScrollBar(); });
    setInner(list_);
    setFocusProxy(list_);
    setFocusPolicy(Qt::StrongFocus);
    setBackColor(SysColor::Window);
    setForeColor(SysColor::WindowText);
    keepNoCurrentOnFocus();
}

ListBox::~ListBox() = default;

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
    if (index < 0 || index >= model_->count()) throw Error(ErrInvalidArrayIndex);
}

void ListBox::AddItem(const QString& item) { AddItem(item, model_->count()); }

void ListBox::AddItem(const QString& item, int index) {
    if (index < 0 || index > model_->count()) throw Error(ErrInvalidCall);
    Quiet q(quiet_);
    model_->insert(index, item);
}

void ListBox::RemoveItem(int index) {
    check(index);
    Quiet q(quiet_);
    const bool wasCurrent = ListIndex() == index;
    model_->remove(index);
    // Qt would make the next entry current; removing the current entry leaves none.
    if (wasCurrent) {
        list_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
        list_->clearSelection();
    }
}

void ListBox::Clear() {
    Quiet q(quiet_);
    model_->clear();
    keepNoCurrentOnFocus();
}

void ListBox::setVirtualEntries(int count, std::function<QString(int)> text) {
    Quiet q(quiet_);
    model_->reset(std::max(0, count), text ? std::move(text) : [](int) { return QString(); });
    keepNoCurrentOnFocus();
}

bool ListBox::hasVirtualEntries() const { return model_->isVirtual(); }

QString ListBox::List(int index) const {
    check(index);
    return model_->text(index);
}

void ListBox::setList(int index, const QString& text) {
    check(index);
    model_->setText(index, text);
}

bool ListBox::Selected(int index) const {
    check(index);
    return list_->selectionModel()->isSelected(model_->index(index));
}

void ListBox::setSelected(int index, bool selected) {
    check(index);
    if (multiSelect_ == MultiSelectNone) {
        if (selected) setListIndex(index);
        else if (ListIndex() == index) list_->selectionModel()->select(model_->index(index), QItemSelectionModel::Deselect);
        return;
    }
    list_->selectionModel()->select(model_->index(index), selected ? QItemSelectionModel::Select : QItemSelectionModel::Deselect);
}

int ListBox::ItemData(int index) const {
    check(index);
    return model_->itemData(index);
}

void ListBox::setItemData(int index, int data) {
    check(index);
    model_->setItemData(index, data);
}

int ListBox::ListCount() const { return model_->count(); }

int ListBox::ListIndex() const {
    const QModelIndex i = list_->selectionModel()->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void ListBox::setListIndex(int index) {
    if (index < -1 || index >= model_->count()) throw Error(ErrInvalidPropertyValue, QCoreApplication::translate("platform::Error", "Invalid property value"));
    QItemSelectionModel* sel = list_->selectionModel();
    if (index == -1) {
        {
            Quiet q(quiet_);
            sel->setCurrentIndex(QModelIndex(), multiSelect_ == MultiSelectNone ? QItemSelectionModel::ClearAndSelect
                                                                                 : QItemSelectionModel::NoUpdate);
        }
        list_->clearSelection();
        return;
    }
    // A change of ListIndex from code raises Click like a user's choice.
    throughQt([&] {
        sel->setCurrentIndex(model_->index(index), multiSelect_ == MultiSelectNone ? QItemSelectionModel::ClearAndSelect
                                                                                    : QItemSelectionModel::NoUpdate);
    });
}

int ListBox::SelCount() const { return int(list_->selectionModel()->selectedIndexes().size()); }

void ListBox::setMultiSelect(int m) {
    const auto was = MultiSelect();
    const QPointer<ListBox> self(this);
    multiSelect_ = m;
    switch (m) {
        case MultiSelectSimple: list_->setSelectionMode(QAbstractItemView::MultiSelection); break;
        case MultiSelectExtended: list_->setSelectionMode(QAbstractItemView::ExtendedSelection); break;
        default: list_->setSelectionMode(QAbstractItemView::SingleSelection); break;
    }
    if (self && MultiSelect() != was) emit multiSelectChanged(MultiSelect());
}

void ListBox::setColumns(int n) {
    const auto was = Columns();
    const QPointer<ListBox> self(this);
    columns_ = std::max(0, n);
    layoutColumns();
    if (self && Columns() != was) emit columnsChanged(Columns());
}

void ListBox::setWidestEntry(const QString& sample) {
    if (sample == widest_) return;
    widest_ = sample;
    layoutColumns();
}

// The room an entry like `sample` takes, with the margins the view draws its text within; each
// digit counted as the font's widest.
int ListBox::entryWidth(const QString& sample) const {
    const QFontMetrics fm = list_->fontMetrics();
    int widestDigit = 0;
    for (char d = '0'; d <= '9'; ++d) widestDigit = std::max(widestDigit, fm.horizontalAdvance(QLatin1Char(d)));
    QString zeros = sample;
    int digits = 0;
    for (QChar& c : zeros)
        if (c.isDigit()) {
            c = u'0';
            ++digits;
        }
    const int text = fm.horizontalAdvance(zeros) + digits * (widestDigit - fm.horizontalAdvance(QLatin1Char('0')));
    const int margin = list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1;
    return text + 2 * margin + 1;
}

void ListBox::notifyList() {
    const int count = ListCount(), index = ListIndex(), selected = SelCount();
    const QString text = Text();
    const bool countChanged = std::exchange(countTold_, count) != count;
    const bool indexChanged = std::exchange(indexTold_, index) != index;
    const bool selectedChanged = std::exchange(selCountTold_, selected) != selected;
    const bool textChanged_ = std::exchange(textTold_, text) != text;
    const QPointer<ListBox> self(this);
    if (countChanged) emit listCountChanged(count);
    if (indexChanged && self) emit listIndexChanged(index);
    if (selectedChanged && self) emit selCountChanged(selected);
    if (textChanged_ && self) emit textChanged(text);
}

QString ListBox::Text() const {
    const int i = ListIndex();
    return i >= 0 ? model_->text(i) : QString();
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
    const int frame = list_->frameWidth() * 2;
    int w = std::max(1, (width() - frame) / columns_);
    if (!widest_.isEmpty()) w = std::max(w, entryWidth(widest_));
    const int h = list_->fontMetrics().height() + 2;
    list_->setGridSize(QSize(w, h));
    updateScrollBar();
}

// Left to itself the view may take the bar away when the entries fit without it and put it
// back once they no longer fit in the height the bar gave back, and never settle: the bar is
// shown exactly when the entries do not fit in the columns at the full height.
void ListBox::updateScrollBar() {
    if (columns_ == 0) return;
    const QSize grid = list_->gridSize();
    const int rows = std::max(1, (height() - list_->frameWidth() * 2) / std::max(1, grid.height()));
    // Columns wider than their share (setWidestEntry) leave room for fewer of them.
    const int columns = std::min(columns_, std::max(1, (width() - list_->frameWidth() * 2) / std::max(1, grid.width())));
    const bool fits = qint64(model_->count()) <= qint64(rows) * columns;
    list_->setHorizontalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn);
}

}  // namespace platform
