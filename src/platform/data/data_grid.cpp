#include "platform/data/data_grid.h"

#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/class_registry.h"
#include "platform/host/control_collection.h"
#include "platform/host/error.h"
#include "platform/host/qt_boundary.h"
#include "platform/host/services.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QSplitter>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>

namespace platform {

namespace {

QString cellText(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QByteArray) return QCoreApplication::translate("platform::DataGrid", "(binary data)");
    return v.toString();
}

// A text the grid lays out once and keeps: one line, no tabs or other control characters.
bool plainLine(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) return false;
    return true;
}

int splitIndexFrom(const QVariant& index, int count) {
    bool ok = false;
    const int i = index.toInt(&ok);
    if (!ok || i < 0 || i >= count) throw Error(ErrSubscript);
    return i;
}

}  // namespace

// The rows on screen: row r is the record at the grid's top position plus r.
class GridModel : public QAbstractTableModel {
public:
    explicit GridModel(DataGrid* g) : QAbstractTableModel(g), g_(g) {}

    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : g_->fields_; }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        switch (role) {
            case Qt::DisplayRole:
            case Qt::EditRole: return cellText(g_->valueAt(g_->recordAtRow(index.row()), index.column()));
            case Qt::TextAlignmentRole: {
                const bool right = isNumericValue(g_->valueAt(g_->recordAtRow(index.row()), index.column()));
                return int((right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
            }
            case Qt::ToolTipRole:
                if (!g_->ToolTipText().isEmpty()) return g_->ToolTipText();
                return {};
            default: return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && g_->rs_ && section < g_->fields_) {
            try {
                return g_->rs_->fieldName(section);
            } catch (const Error&) {
                return {};
            }
        }
        if (o == Qt::Horizontal && role == Qt::TextAlignmentRole) return int(Qt::AlignLeft | Qt::AlignVCenter);
        if (role == Qt::ToolTipRole && !g_->ToolTipText().isEmpty()) return g_->ToolTipText();
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (g_->editable()) f |= Qt::ItemIsEditable;
        return f;
    }

    void reset() {
        beginResetModel();
        rows_ = g_->screenRows_;
        endResetModel();
    }
    // The number of rows on screen changed at the end: rows go or come without a reset, so
    // the views keep their column widths and hidden columns.
    void setRows(int n) {
        if (n > rows_) {
            beginInsertRows({}, rows_, n - 1);
            rows_ = n;
            endInsertRows();
        } else if (n < rows_) {
            beginRemoveRows({}, n, rows_ - 1);
            rows_ = n;
            endRemoveRows();
        }
    }
    // Every row shows another record, or another value.
    void changedAll() {
        if (rows_ > 0 && g_->fields_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, g_->fields_ - 1));
        if (rows_ > 0) emit headerDataChanged(Qt::Vertical, 0, rows_ - 1);
    }
    int rows() const { return rows_; }

private:
    DataGrid* g_;
    int rows_ = 0;
};

// One selection for every split: the current row is the record set's current record, and the
// selection is always that whole row.
class GridSelection : public QItemSelectionModel {
public:
    GridSelection(QAbstractItemModel* m, DataGrid* g) : QItemSelectionModel(m, g), g_(g) {}
    using QItemSelectionModel::select;

    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags) override {
        QModelIndex target = index;
        if (!g_->following_ && index.isValid() && g_->recordAtRow(index.row()) != g_->currentRecord()) {
            const QPointer<GridSelection> self(this);
            const int column = index.column();
            const bool moved = g_->moveRecordTo(g_->recordAtRow(index.row()));
            if (!self || !moved) return;
            const qint64 p = g_->currentRecord();
            if (p < g_->top_ || p >= g_->top_ + g_->screenRows_) return;
            target = model()->index(int(p - g_->top_), column);
        }
        QItemSelectionModel::setCurrentIndex(target, QItemSelectionModel::NoUpdate);
        selectCurrentRow();
        if (!g_->following_ && target.isValid()) g_->currentColumn_ = target.column();
    }
    void select(const QItemSelection&, QItemSelectionModel::SelectionFlags) override { selectCurrentRow(); }

    void selectCurrentRow() {
        QItemSelection s;
        const QModelIndex c = currentIndex();
        const int columns = model()->columnCount();
        if (c.isValid() && columns > 0) s.select(model()->index(c.row(), 0), model()->index(c.row(), columns - 1));
        QItemSelectionModel::select(s, QItemSelectionModel::ClearAndSelect);
    }

private:
    DataGrid* g_;
};

// The cell editor: a frameless line. Enter, Tab and leaving the cell write its text into the
// record's pending edit; a value the field refuses keeps the editor open with it.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(DataGrid* g, QObject* parent) : QStyledItemDelegate(parent), g_(g) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        auto* e = new QLineEdit(parent);
        e->setFrame(false);
        DataGrid* g = g_;
        connect(e, &QLineEdit::textEdited, g, [g, e] {
            if (g->editor_ != e) return;
            const QPointer<DataGrid> alive(g);
            ++g->typingInEditor_;
            fromQt(g, [g] { g->editorTyped(); });
            if (alive) --g->typingInEditor_;
        });
        g_->editorOpened(e, index, const_cast<GridDelegate*>(this));
        return e;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // Given once: a later refresh of the row must not overwrite what is being typed.
        auto* e = qobject_cast<QLineEdit*>(editor);
        if (!e || e->property("tavrionFilled").toBool()) return;
        e->setProperty("tavrionFilled", true);
        e->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        // The view commits an editor it closes; only the grid's own editor is written, quietly
        // (the move that closes it has said what was refused).
        if (editor == g_->editor_) g_->flushEditor(false);
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override {
        if (editor == g_->editor_) {
            g_->editor_ = nullptr;
            g_->editorEdited_ = false;
        }
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    void close(QWidget* editor, QAbstractItemDelegate::EndEditHint hint = NoHint) { emit closeEditor(editor, hint); }

    // The style draws the cell's panel, selection and focus; its text is drawn from the grid's
    // cache of laid-out texts, so that a cell's text is shaped once while it stays on screen
    // rather than at every paint. Texts of several lines, or in a right-to-left layout, go the
    // style's own way.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        if (!plainLine(opt.text) || opt.direction == Qt::RightToLeft) return QStyledItemDelegate::paint(p, option, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        const QString text = opt.text;
        opt.text.clear();
        opt.features &= ~QStyleOptionViewItem::HasDisplay;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, p, w);
        if (text.isEmpty()) return;
        // Where the style puts an item's text: inside the focus frame's margin.
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        const QRect r = opt.rect.adjusted(margin, 0, -margin, 0);
        if (r.width() <= 0) return;
        const QStaticText& shown = g_->laidOutText(g_->recordAtRow(index.row()), index.column(), text, r.width(), opt);
        const QSizeF size = shown.size();
        const QPalette::ColorGroup group = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : !(opt.state & QStyle::State_Active) ? QPalette::Inactive
                                                                                 : QPalette::Normal;
        const QPalette::ColorRole role = opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
        const double x = (opt.displayAlignment & Qt::AlignRight) ? r.right() + 1 - size.width()
                         : (opt.displayAlignment & Qt::AlignHCenter) ? r.left() + (r.width() - size.width()) / 2
                                                                      : r.left();
        const double y = r.top() + (r.height() - size.height()) / 2;
        p->save();
        p->setPen(opt.palette.color(group, role));
        p->setFont(opt.font);
        // An elided text fits its cell; only a cell narrower than the ellipsis needs a clip.
        if (size.width() > r.width()) p->setClipRect(r, Qt::IntersectClip);
        p->drawStaticText(QPointF(x, y), shown);
        p->restore();
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* e = qobject_cast<QLineEdit*>(object);
        if (!e || e != g_->editor_) return QStyledItemDelegate::eventFilter(object, event);
        const QPointer<DataGrid> grid(g_);
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
                if (!g_->flushEditor(true) || !grid) return true;   // refused: the editor stays open
                if (grid->editor_ == e) close(e, key == Qt::Key_Tab ? EditNextItem : key == Qt::Key_Backtab ? EditPreviousItem : NoHint);
                return true;
            }
            if (key == Qt::Key_Escape) {
                // What was typed into this cell goes; earlier cells of the row stay written.
                g_->editorEdited_ = false;
                g_->setDataChanged(g_->wroteRow_);
                close(e, RevertModelCache);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            // Leaving for another cell, another control or another window: what was typed is
            // written, or stays in the open editor when the field refuses it.
            const QWidget* to = QApplication::focusWidget();
            if (to && (to == e || e->isAncestorOf(to))) return false;
            if (!e->isActiveWindow()) return false;   // another window took the focus for a while
            if (g_->flushEditor(false) && grid && grid->editor_ == e) close(e);
            return false;
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    DataGrid* g_;
};

// The record selector of the first split: a triangle at the current record, a pencil while
// it has changes not yet saved.
class RowHeader : public QHeaderView {
public:
    RowHeader(DataGrid* g, QWidget* parent) : QHeaderView(Qt::Vertical, parent), g_(g) {}

protected:
    void paintSection(QPainter* p, const QRect& r, int logical) const override {
        p->save();
        QHeaderView::paintSection(p, r, logical);
        p->restore();
        if (g_->recordAtRow(logical) != g_->currentRecord()) return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::ButtonText);
        const QPointF c = QRectF(r).center();
        const double h = std::max(6.0, std::min(r.height(), r.width()) * 0.45);
        if (g_->pending()) {
            // A pencil, point down-left.
            QPainterPath body;
            const double s = h / 2;
            body.moveTo(c.x() - s, c.y() + s);
            body.lineTo(c.x() - s + 2.5, c.y() + s - 0.5);
            body.lineTo(c.x() + s, c.y() - s + 2.5);
            body.lineTo(c.x() + s - 2.5, c.y() - s);
            body.lineTo(c.x() - s + 0.5, c.y() + s - 2.5);
            body.closeSubpath();
            p->setPen(QPen(ink, 1.0));
            p->setBrush(ink);
            p->drawPath(body);
        } else {
            QPainterPath tri;
            tri.moveTo(c.x() + h / 2 - 1, c.y());
            tri.lineTo(c.x() - h / 2 + 1, c.y() - h / 2);
            tri.lineTo(c.x() - h / 2 + 1, c.y() + h / 2);
            tri.closeSubpath();
            p->fillPath(tri, ink);
        }
        p->restore();
    }

private:
    DataGrid* g_;
};

// The view of one split. Its rows are the grid's rows on screen, so it never scrolls
// vertically by itself: the grid's scroll bar, the wheel and the row keys move the record
// set or the grid's top row.
class GridView : public QTableView {
public:
    GridView(DataGrid* g, QWidget* parent) : QTableView(parent), g_(g) {
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setVerticalScrollMode(ScrollPerItem);
        setHorizontalScrollMode(ScrollPerPixel);
        setSelectionBehavior(SelectRows);
        setSelectionMode(SingleSelection);
        setEditTriggers(DoubleClicked | EditKeyPressed | AnyKeyPressed);
        setTabKeyNavigation(false);   // Tab goes on to the next split and out of the grid
        setWordWrap(false);
        setCornerButtonEnabled(false);
        setAlternatingRowColors(false);
        horizontalHeader()->setHighlightSections(false);
        horizontalHeader()->setSectionsMovable(false);
        horizontalHeader()->setMinimumSectionSize(24);
        horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        delegate_ = new GridDelegate(g, this);
        setItemDelegate(delegate_);
        // Anything that scrolls the view by itself (drag autoscroll, a partly shown last
        // row) is undone, so the splits' rows stay side by side.
        connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
            if (v != 0) verticalScrollBar()->setValue(0);
        });
    }
    GridDelegate* delegate() const { return delegate_; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        if (index.isValid() && isColumnHidden(index.column())) return;
        QTableView::scrollTo(index, hint);
        verticalScrollBar()->setValue(0);
    }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override {
        if (trigger != NoEditTriggers && trigger != CurrentChanged && trigger != AllEditTriggers) {
            if (!index.isValid() || !g_->editable()) return false;
            const int split = g_->splitOf(this);
            if (split < 0 || g_->splitList_[size_t(split)]->Locked()) return false;
            if (g_->recordAtRow(index.row()) != g_->currentRecord()) return false;
        }
        return QTableView::edit(index, trigger, event);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (state() == EditingState) return QTableView::keyPressEvent(e);
        if (e->matches(QKeySequence::Paste)) {
            e->accept();
            fromQt(g_, [this] { g_->paste(this); });   // its handlers may destroy the grid
            return;
        }
        if (e->matches(QKeySequence::Copy)) {
            g_->copy(this);
            return e->accept();
        }
        const qint64 p = g_->currentRecord();
        const qint64 last = g_->count_ - 1;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        qint64 target = -2;
        switch (e->key()) {
            case Qt::Key_Up: target = p < 0 ? g_->top_ : p - 1; break;
            case Qt::Key_Down: target = p < 0 ? g_->top_ : p + 1; break;
            case Qt::Key_PageUp: target = (p < 0 ? g_->top_ : p) - g_->fullRows_; break;
            case Qt::Key_PageDown: target = (p < 0 ? g_->top_ : p) + g_->fullRows_; break;
            case Qt::Key_Home:
                if (ctrl) target = 0;
                break;
            case Qt::Key_End:
                if (ctrl) target = last;
                break;
            case Qt::Key_Escape:
                if (g_->pending()) {
                    g_->cancelRowEdit();
                    return e->accept();
                }
                return e->ignore();
            default: break;
        }
        if (target == -2) return QTableView::keyPressEvent(e);
        e->accept();
        if (last < 0) return;
        target = std::clamp<qint64>(target, 0, last);
        if (target != p) g_->moveRecordTo(target);   // may delete the grid: nothing after it
    }

    void mousePressEvent(QMouseEvent* e) override {
        const QModelIndex index = indexAt(e->position().toPoint());
        if (index.isValid() && g_->recordAtRow(index.row()) != g_->currentRecord()) {
            const QPointer<GridView> self(this);
            const int column = index.column();
            e->accept();   // taken before the move, whose handlers may delete the grid
            const bool moved = g_->moveRecordTo(g_->recordAtRow(index.row()));
            if (!self) return;
            setFocus(Qt::MouseFocusReason);
            if (!moved) return;
            // The grid may have scrolled to show the whole row: the current cell is set here,
            // not from where the press fell.
            const qint64 p = g_->currentRecord();
            if (p >= g_->top_ && p < g_->top_ + g_->screenRows_)
                selectionModel()->setCurrentIndex(model()->index(int(p - g_->top_), column), QItemSelectionModel::NoUpdate);
            return;
        }
        QTableView::mousePressEvent(e);
    }

    void wheelEvent(QWheelEvent* e) override {
        if (e->angleDelta().y() != 0 && !(e->modifiers() & Qt::ShiftModifier)) {
            QCoreApplication::sendEvent(g_->vbar_, e);
            return;
        }
        QTableView::wheelEvent(e);
    }

private:
    DataGrid* g_;
    GridDelegate* delegate_;
};

// --- splits ------------------------------------------------------------------------------------

GridSplit::GridSplit(DataGrid* grid) : QObject(grid), grid_(grid) {}

void GridSplit::setLocked(bool l) {
    locked_ = l;
    grid_->splitLockChanged(Index());
    grid_->notifySplits();
}

void GridSplit::setColumnCount(int n) {
    if (n < 0) throw Error(ErrInvalidCall, QCoreApplication::translate("platform::DataGrid", "A split's ColumnCount is 0 (the fields left) or more."));
    columnCount_ = n;
    grid_->applySplitColumns();
    grid_->autosizeColumns();
}

int GridSplit::FirstColumn() const { return grid_->splitFirst(Index()); }

int GridSplit::Index() const {
    const auto& l = grid_->splitList_;
    return int(std::find(l.begin(), l.end(), this) - l.begin());
}

GridSplits::GridSplits(DataGrid* grid) : QObject(grid), grid_(grid) {}

int GridSplits::Count() const { return int(grid_->splitList_.size()); }

GridSplit* GridSplits::Item(const QVariant& index) const { return grid_->splitList_[size_t(splitIndexFrom(index, Count()))]; }

GridSplit* GridSplits::Add() {
    auto* s = new GridSplit(grid_);
    grid_->splitList_.push_back(s);
    grid_->rebuildSplits();
    return s;
}

void GridSplits::Remove(const QVariant& index) {
    const int i = splitIndexFrom(index, Count());
    if (Count() == 1) throw Error(ErrInvalidCall, QCoreApplication::translate("platform::DataGrid", "A grid has at least one split."));
    GridSplit* s = grid_->splitList_[size_t(i)];
    grid_->splitList_.erase(grid_->splitList_.begin() + i);
    s->deleteLater();
    grid_->rebuildSplits();
}

// --- the grid ----------------------------------------------------------------------------------

DataGrid::DataGrid(QWidget* parent) : Control(parent) {
    setClassName(QStringLiteral("DataGrid"));
    splits_ = new GridSplits(this);
    model_ = new GridModel(this);
    selection_ = new GridSelection(model_, this);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    splitter_->setObjectName(QStringLiteral("Splitter"));
    splitter_->setChildrenCollapsible(false);
    splitter_->setHandleWidth(5);
    vbar_ = new QScrollBar(Qt::Vertical, this);
    vbar_->setObjectName(QStringLiteral("VerticalScrollBar"));
    vbar_->setRange(0, 0);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] { splitsDragged_ = true; });
    connect(vbar_, &QScrollBar::valueChanged, this, [this](int v) { setTop(v, true); });
    splitList_.push_back(new GridSplit(this));
    rebuildSplits();
    setBackColor(SysColor::Window);
    setForeColor(SysColor::WindowText);
    resize(320, 160);
}

DataGrid::~DataGrid() {
    // Destroyed by a handler of the typing in a cell: Qt's code of the editor is still running
    // further up the stack and goes on using it, so it outlives the grid until then.
    if (typingInEditor_ > 0 && editor_) {
        editor_->setParent(nullptr);
        editor_->deleteLater();
    }
    // The views go before the model and the selection they share. Each is out of the list
    // before it goes: the splitter lays out the others as it leaves, and the grid hears that.
    std::vector<GridView*> views;
    views.swap(views_);
    for (GridView* v : views) delete v;
}

QTableView* DataGrid::splitView(int i) const {
    return i >= 0 && size_t(i) < views_.size() ? views_[size_t(i)] : nullptr;
}

QAbstractItemModel* DataGrid::model() const { return model_; }

// --- following the record set ---

Data* DataGrid::findData() const {
    if (DataSource().isEmpty() || !collection()) return nullptr;
    for (Control* c : collection()->all())
        if (auto* d = qobject_cast<Data*>(c); d && d->Name().compare(DataSource(), Qt::CaseInsensitive) == 0) return d;
    return nullptr;
}

qint64 DataGrid::currentRecord() const { return rs_ ? rs_->AbsolutePosition() : -1; }

bool DataGrid::editable() const { return rs_ && rs_->Updatable() && Enabled(); }

bool DataGrid::pending() const {
    return DataChanged() || (rs_ && rs_->ownEditMode() == Recordset::EditInProgress && wroteRow_);
}

void DataGrid::setBoundValue(const QVariant&) {
    setDataChanged(false);
    wroteRow_ = false;
    dropEditor();
    follow();
}

void DataGrid::follow() {
    data_ = findData();
    std::shared_ptr<Recordset> rs = data_ ? data_->recordset() : nullptr;
    const bool replaced = rs != rs_;
    const qint64 count = rs ? rs->RecordCount() : 0;
    const int fields = rs ? rs->fieldCount() : 0;
    QStringList names;
    for (int i = 0; i < fields; ++i) names << rs->fieldName(i);
    rows_.setRecordset(rs);
    if (names != fieldNames_) {
        rs_ = std::move(rs);
        count_ = count;
        fields_ = fields;
        fieldNames_ = names;
        top_ = 0;
        sized_ = false;
        currentColumn_ = 0;
        relayoutRows(false);
        model_->reset();
        applySplitColumns();
        autosizeColumns();
    } else {
        // The same fields (the set refreshed, filtered or sorted, or rows added or deleted):
        // the columns keep their widths and scrolling, the rows are read anew.
        if (replaced) top_ = 0;
        rs_ = std::move(rs);
        count_ = count;
        relayoutRows(true);
        model_->changedAll();
    }
    ensureVisible(currentRecord());
    placeCurrentIndex();
}

bool DataGrid::moveRecordTo(qint64 position) {
    const QPointer<DataGrid> self(this);
    const QPointer<Data> data = data_;
    const std::shared_ptr<Recordset> rs = rs_;
    if (!data || !rs || data->recordset() != rs) return false;
    if (position < 0 || position >= rs->RecordCount()) return false;
    if (position == rs->AbsolutePosition()) return true;
    try {
        // As the data control's arrows do: a pending edit or addition is saved even when
        // nothing was typed into it, and a refusal keeps the row.
        if (rs->EditMode() != Recordset::EditNone) {
            data->SaveBoundRecord();
            if (!self) return false;
        }
        if (!data || data->recordset() != rs) return false;
        rs->setAbsolutePosition(int(position));
    } catch (...) {
        // Refused, or a handler of the move failed: the grid is where the user asked for it.
        const Error e = errorOf(std::current_exception());
        if (!self) return false;
        tell(e.description());
        if (self) placeCurrentIndex();
        return false;
    }
    return self && rs_ == rs && rs->AbsolutePosition() == position;
}

void DataGrid::cancelRowEdit() {
    if (!rs_) return;
    const QPointer<DataGrid> self(this);
    try {
        rs_->CancelUpdate(1);   // the data control shows the stored record again, the grid too
    } catch (...) {
        if (self) tell(errorOf(std::current_exception()).description());
    }
}

void DataGrid::tell(const QString& what) {
    MsgBox(what, vbCritical, data_ ? data_->Name() : Name(), this);
}

// --- rows on screen ---

const QVariantList* DataGrid::cachedRow(qint64 record) const {
    if (!rs_ || record < 0 || record >= count_) return nullptr;
    const qint64 first = rows_.heldFirst(), held = rows_.heldCount();
    const QVariantList* row = rows_.row(record, screenRows_, top_);
    if (rows_.heldFirst() != first || rows_.heldCount() != held) {
        // The laid-out texts of rows no longer held go with them: the cache stays a few
        // screens' cells, whatever the size of the table.
        const qint64 from = rows_.heldFirst(), to = from + rows_.heldCount();
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->first.first < from || it->first.first >= to) it = texts_.erase(it);
            else ++it;
        }
    }
    return row;
}

QVariant DataGrid::valueAt(qint64 record, int column) const {
    if (!cachedRow(record) && !(rs_ && record == currentRecord())) return {};
    return rows_.value(record, column, screenRows_, top_);
}

const QStaticText& DataGrid::laidOutText(qint64 record, int column, const QString& text, int width,
                                      const QStyleOptionViewItem& option) const {
    CellText& c = texts_[{record, column}];
    if (c.text == text && c.width == width && c.font == option.font && c.elide == option.textElideMode) return c.shown;
    c.text = text;
    c.width = width;
    c.font = option.font;
    c.elide = option.textElideMode;
    c.shown.setTextFormat(Qt::PlainText);
    c.shown.setText(text);
    c.shown.prepare(QTransform(), option.font);
    if (c.shown.size().width() > width && option.textElideMode != Qt::ElideNone) {
        c.shown.setText(QFontMetrics(option.font).elidedText(text, option.textElideMode, width));
        c.shown.prepare(QTransform(), option.font);
    }
    return c.shown;
}

int DataGrid::rowHeight() const { return QFontMetrics(font()).height() + 8; }

void DataGrid::relayoutRows(bool notify) {
    int low = -1, high = 0;
    for (GridView* v : views_) {
        const int h = v->viewport()->height();
        low = low < 0 ? h : std::min(low, h);
        high = std::max(high, h);
    }
    const int rh = rowHeight();
    fullRows_ = std::max(1, std::max(low, 0) / rh);
    const qint64 maxTop = std::max<qint64>(0, count_ - fullRows_);
    top_ = std::clamp<qint64>(top_, 0, maxTop);
    screenRows_ = int(std::min<qint64>((high + rh - 1) / rh, count_ - top_));
    if (notify) model_->setRows(screenRows_);
    const QSignalBlocker block(vbar_);
    vbar_->setRange(0, int(std::min<qint64>(maxTop, INT_MAX)));
    vbar_->setPageStep(fullRows_);
    vbar_->setSingleStep(1);
    vbar_->setValue(int(top_));
}

void DataGrid::setTop(qint64 top, bool byUser) {
    top = std::clamp<qint64>(top, 0, std::max<qint64>(0, count_ - fullRows_));
    if (top == top_) return;
    if (byUser) {
        // The rows are about to show other records: what is typed into a cell is written now.
        if (!flushEditor(true)) {
            const QSignalBlocker block(vbar_);
            vbar_->setValue(int(top_));
            return;
        }
        dropEditor();
    }
    top_ = top;
    relayoutRows(true);
    model_->changedAll();
    placeCurrentIndex();
}

void DataGrid::ensureVisible(qint64 record) {
    if (record < 0) return;
    if (record < top_) setTop(record, false);
    else if (record >= top_ + fullRows_) setTop(record - fullRows_ + 1, false);
}

void DataGrid::placeCurrentIndex() {
    following_ = true;
    const qint64 p = currentRecord();
    if (p >= top_ && p < top_ + model_->rows() && fields_ > 0) {
        const int column = std::clamp(currentColumn_, 0, fields_ - 1);
        selection_->setCurrentIndex(model_->index(int(p - top_), column), QItemSelectionModel::NoUpdate);
    } else {
        selection_->clear();
    }
    following_ = false;
    for (GridView* v : views_) v->verticalHeader()->viewport()->update();
}

// --- editing ---

bool DataGrid::writeField(int column, const QString& text) {
    if (!rs_ || currentRecord() < 0) throw Error(ErrNoCurrentRecord);
    if (!rs_->Updatable()) rs_->Edit();   // says why the set cannot be changed
    if (cellText(valueAt(currentRecord(), column)) == text) return false;   // nothing changed
    if (rs_->ownEditMode() == Recordset::EditNone) rs_->Edit();
    // An emptied cell leaves its field empty (NULL), as an emptied text box does.
    rs_->setValue(column, text.isEmpty() ? QVariant() : QVariant(text));
    wroteRow_ = true;
    // Marked quietly: the typing was told as it began, a paste is told once it is done.
    setDataChanged(true);
    const qint64 row = currentRecord() - top_;
    if (row >= 0 && row < model_->rows()) {
        emit model_->dataChanged(model_->index(int(row), 0), model_->index(int(row), fields_ - 1));
        emit model_->headerDataChanged(Qt::Vertical, int(row), int(row));
    }
    return true;
}

bool DataGrid::flushEditor(bool tellUser) {
    if (!editor_ || !editorEdited_) return true;
    auto* e = qobject_cast<QLineEdit*>(editor_.data());
    if (!e) return true;
    const QPointer<DataGrid> self(this);
    try {
        // The editor belongs to the record it was opened on; never to another one.
        if (editorRs_ != rs_.get() || editorRecord_ != currentRecord()) throw Error(ErrNoCurrentRecord);
        writeField(editorIndex_.column(), e->text());
        editorEdited_ = false;
        return true;
    } catch (const Error& err) {
        if (tellUser && self) tell(err.description());
        return false;
    }
}

void DataGrid::saveTyping() {
    if (!editor_ || !editorEdited_) return;
    auto* e = qobject_cast<QLineEdit*>(editor_.data());
    if (!e) return;
    if (editorRs_ != rs_.get() || editorRecord_ != currentRecord()) return;
    writeField(editorIndex_.column(), e->text());
    editorEdited_ = false;
    dropEditor();
}

void DataGrid::dropEditor() {
    editorEdited_ = false;
    if (editor_ && editorDelegate_) {
        QWidget* e = editor_;
        editor_ = nullptr;
        editorDelegate_->close(e, QAbstractItemDelegate::RevertModelCache);
    }
    editor_ = nullptr;
}

void DataGrid::editorOpened(QWidget* editor, const QModelIndex& index, GridDelegate* delegate) {
    if (editor_ && editor_ != editor) {
        flushEditor(false);
        dropEditor();
    }
    editor_ = editor;
    editorIndex_ = index;
    editorDelegate_ = delegate;
    editorRecord_ = recordAtRow(index.row());
    editorRs_ = rs_.get();
    editorEdited_ = false;
    currentColumn_ = index.column();
}

void DataGrid::editorTyped() {
    if (editorEdited_) return;
    editorEdited_ = true;
    // Counted as typing from now on, so that any move of the record set saves it first.
    const QPointer<DataGrid> self(this);
    markEdited();   // its handler may destroy the grid
    if (!self) return;
    for (GridView* v : views_) v->verticalHeader()->viewport()->update();
}

void DataGrid::paste(GridView* view) {
    const int split = splitOf(view);
    if (split < 0 || splitList_[size_t(split)]->Locked() || !editable()) return;
    const QModelIndex c = selection_->currentIndex();
    if (!c.isValid() || recordAtRow(c.row()) != currentRecord() || !columnInSplit(c.column(), split)) return;
    QString text = QApplication::clipboard()->text();
    text = text.section(QLatin1Char('\n'), 0, 0);
    if (text.endsWith(QLatin1Char('\r'))) text.chop(1);
    // Tab-separated values fill the cells of the row from the current one, within the split.
    const QStringList parts = text.split(QLatin1Char('\t'));
    int column = c.column();
    bool wrote = false;
    for (const QString& part : parts) {
        if (!columnInSplit(column, split)) break;
        try {
            wrote = writeField(column, part) || wrote;
        } catch (const Error& e) {
            const QPointer<DataGrid> self(this);
            if (wrote) markEdited();
            if (self) tell(e.description());
            return;
        }
        ++column;
    }
    if (wrote) markEdited();   // last: its handler may destroy the grid
}

void DataGrid::copy(GridView*) {
    const QModelIndex c = selection_->currentIndex();
    if (c.isValid()) QApplication::clipboard()->setText(c.data(Qt::DisplayRole).toString());
}

// --- splits ---

int DataGrid::splitOf(const GridView* v) const {
    const auto it = std::find(views_.begin(), views_.end(), v);
    return it == views_.end() ? -1 : int(it - views_.begin());
}

int DataGrid::splitFirst(int split) const {
    int first = 0;
    for (int i = 0; i < split && size_t(i) < splitList_.size(); ++i) first += splitCount(i);
    return first;
}

int DataGrid::splitCount(int split) const {
    const int first = splitFirst(split);
    const int left = std::max(0, fields_ - first);
    const int n = splitList_[size_t(split)]->ColumnCount();
    return n == 0 ? left : std::min(n, left);
}

bool DataGrid::columnInSplit(int column, int split) const {
    const int first = splitFirst(split);
    return column >= first && column < first + splitCount(split);
}

void DataGrid::rebuildSplits() {
    dropEditor();
    while (views_.size() > splitList_.size()) {
        GridView* gone = views_.back();
        views_.pop_back();   // first: the splitter lays out the others as it leaves
        delete gone;
    }
    while (views_.size() < splitList_.size()) {
        auto* v = new GridView(this, splitter_);
        if (views_.empty()) {
            auto* header = new RowHeader(this, v);
            v->setVerticalHeader(header);
        }
        v->setModel(model_);
        QItemSelectionModel* own = v->selectionModel();
        v->setSelectionModel(selection_);
        if (own && own != selection_) own->deleteLater();
        v->viewport()->installEventFilter(this);
        views_.push_back(v);
        // Shown now: left to the splitter, a view made on a shown grid is shown only when the
        // event loop next runs, and until then the splitter gives it no room.
        v->show();
    }
    const int rh = rowHeight();
    for (size_t i = 0; i < views_.size(); ++i) {
        GridView* v = views_[i];
        v->setObjectName(QStringLiteral("Split%1").arg(i));
        QHeaderView* vh = v->verticalHeader();
        vh->setSectionResizeMode(QHeaderView::Fixed);
        vh->setDefaultSectionSize(rh);
        vh->setMinimumSectionSize(rh);
        vh->setFixedWidth(22);
        vh->setVisible(i == 0);
        v->horizontalHeader()->setFixedHeight(rh);
    }
    applySplitColumns();
    autosizeColumns();
    relayoutRows(true);
    placeCurrentIndex();
}

void DataGrid::applySplitColumns() {
    for (size_t i = 0; i < views_.size(); ++i)
        for (int c = 0; c < fields_; ++c) views_[i]->setColumnHidden(c, !columnInSplit(c, int(i)));
    notifySplits();
}

void DataGrid::notifySplits() {
    const QPointer<DataGrid> self(this);
    std::vector<QPointer<GridSplit>> splits(splitList_.begin(), splitList_.end());
    for (const QPointer<GridSplit>& s : splits) {
        if (!self) return;
        if (!s || s->Index() < 0) continue;
        const bool locked = s->Locked();
        const int count = s->ColumnCount(), first = s->FirstColumn(), index = s->Index();
        const bool l = std::exchange(s->lockedTold_, locked) != locked;
        const bool c = std::exchange(s->columnCountTold_, count) != count;
        const bool f = std::exchange(s->firstColumnTold_, first) != first;
        const bool i = std::exchange(s->indexTold_, index) != index;
        if (l) emit s->lockedChanged(locked);
        if (c && s) emit s->columnCountChanged(count);
        if (f && s) emit s->firstColumnChanged(first);
        if (i && s) emit s->indexChanged(index);
    }
    if (!self) return;
    const int n = splits_->Count();
    if (std::exchange(splits_->countTold_, n) != n) emit splits_->countChanged(n);
    if (!self) return;
    const QVariantList layout = SplitLayout();
    if (layout != splitLayoutTold_) {
        splitLayoutTold_ = layout;
        emit splitLayoutChanged(layout);
    }
}

void DataGrid::autosizeColumns() {
    if (!rs_ || fields_ == 0) return;
    // Measured on the rows of the first screen only: nothing reads the whole table.
    const QFontMetrics fm(font());
    const QFontMetrics hm(views_.empty() ? font() : views_[0]->horizontalHeader()->font());
    std::vector<int> widths(static_cast<size_t>(fields_));
    const qint64 sample = std::min<qint64>(count_, std::max(screenRows_, 20));
    for (int c = 0; c < fields_; ++c) {
        int w = hm.horizontalAdvance(model_->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()) + 24;
        for (qint64 r = top_; r < top_ + sample && r < count_; ++r)
            w = std::max(w, fm.horizontalAdvance(cellText(valueAt(r, c))) + 14);
        widths[size_t(c)] = std::clamp(w, 56, 320);
    }
    for (GridView* v : views_)
        for (int c = 0; c < fields_; ++c) v->setColumnWidth(c, widths[size_t(c)]);
    sized_ = true;
    fitSplits();
}

void DataGrid::fitSplits() {
    // Each split but the last as wide as its columns; the last takes what is left. Once the
    // user drags a divider, the widths are theirs.
    if (views_.size() < 2 || splitsDragged_ || fields_ == 0) return;
    QList<int> sizes;
    int used = 0;
    for (size_t i = 0; i + 1 < views_.size(); ++i) {
        GridView* v = views_[i];
        int w = 2 * v->frameWidth() + (i == 0 ? v->verticalHeader()->width() : 0);
        const int first = splitFirst(int(i));
        for (int c = first; c < first + splitCount(int(i)); ++c) w += v->columnWidth(c);
        sizes << std::max(w, 40);
        used += sizes.back() + splitter_->handleWidth();
    }
    sizes << std::max(60, splitter_->width() - used);
    splitter_->setSizes(sizes);
}

void DataGrid::splitLockChanged(int split) {
    // An editor open in a split being locked writes what it holds and closes.
    if (editor_ && split >= 0 && size_t(split) < views_.size() && splitList_[size_t(split)]->Locked() &&
        views_[size_t(split)]->isAncestorOf(editor_)) {
        if (flushEditor(false)) dropEditor();
    }
}

QVariantList DataGrid::SplitLayout() const {
    QVariantList out;
    for (const GridSplit* s : splitList_) {
        QVariantMap m;
        m.insert(QStringLiteral("ColumnCount"), s->ColumnCount());
        m.insert(QStringLiteral("Locked"), s->Locked());
        out << m;
    }
    return out;
}

void DataGrid::setSplitLayout(const QVariantList& layout) {
    struct Entry { int columns = 0; bool locked = false; };
    std::vector<Entry> entries;
    for (const QVariant& item : layout) {
        if (item.metaType().id() != QMetaType::QVariantMap)
            throw Error(ErrInvalidCall, QCoreApplication::translate("platform::DataGrid", "a split is a table { ColumnCount = n, Locked = true or false }"));
        Entry e;
        const QVariantMap m = item.toMap();
        for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
            const QVariant& v = it.value();
            if (it.key().compare(QLatin1String("ColumnCount"), Qt::CaseInsensitive) == 0 && v.metaType().id() == QMetaType::Int && v.toInt() >= 0)
                e.columns = v.toInt();
            else if (it.key().compare(QLatin1String("Locked"), Qt::CaseInsensitive) == 0 && v.metaType().id() == QMetaType::Bool)
                e.locked = v.toBool();
            else
                throw Error(ErrInvalidCall, QCoreApplication::translate("platform::DataGrid", "a split takes ColumnCount (0 or more) and Locked (true or false); %1 is not one of them or has the wrong type")
                                                .arg(it.key()));
        }
        entries.push_back(e);
    }
    if (entries.empty()) entries.push_back({});
    while (splitList_.size() > entries.size()) {
        splitList_.back()->deleteLater();
        splitList_.pop_back();
    }
    while (splitList_.size() < entries.size()) splitList_.push_back(new GridSplit(this));
    for (size_t i = 0; i < entries.size(); ++i) {
        splitList_[i]->columnCount_ = entries[i].columns;
        splitList_[i]->locked_ = entries[i].locked;
    }
    rebuildSplits();
}

// --- the control ---

void DataGrid::setDataSource(const QString& s) {
    if (s == DataSource()) return;
    Control::setDataSource(s);
    if (collection()) setBoundValue({});
}

void DataGrid::setToolTipText(const QString& t) {
    Control::setToolTipText(t);
    model_->changedAll();
}

void DataGrid::applyColors() {
    // The cells take the grid's colours; headers and scroll bars keep the system's.
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(BackColor()));
    p.setColor(QPalette::Text, toQColor(ForeColor()));
    setPalette(p);
}

void DataGrid::resizeEvent(QResizeEvent* e) {
    Control::resizeEvent(e);
    const int bar = vbar_->sizeHint().width();
    splitter_->setGeometry(0, 0, std::max(0, width() - bar), height());
    vbar_->setGeometry(std::max(0, width() - bar), 0, bar, height());
    relayoutRows(true);
    if (!sized_) autosizeColumns();
    else fitSplits();
}

void DataGrid::showEvent(QShowEvent* e) {
    Control::showEvent(e);
    // Placed after its data control opened: it has not been shown a record yet.
    if (!rs_ && !DataSource().isEmpty()) follow();
}

void DataGrid::changeEvent(QEvent* e) {
    Control::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        const int rh = rowHeight();
        for (GridView* v : views_) {
            v->setFont(font());
            v->verticalHeader()->setMinimumSectionSize(rh);
            v->verticalHeader()->setDefaultSectionSize(rh);
            v->horizontalHeader()->setFixedHeight(rh);
        }
        relayoutRows(true);
        autosizeColumns();
    } else if (e->type() == QEvent::EnabledChange) {
        if (!isEnabled()) dropEditor();
    }
}

bool DataGrid::event(QEvent* e) {
    const bool r = Control::event(e);
    if (e->type() == QEvent::CursorChange)
        for (GridView* v : views_) {
            if (MousePointer() != PointerDefault) v->viewport()->setCursor(cursor());
            else v->viewport()->unsetCursor();
        }
    return r;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e) {
    // A split's rows change when its viewport does (the splitter dragged, a horizontal scroll
    // bar shown or hidden).
    if (e->type() == QEvent::Resize && qobject_cast<QWidget*>(watched)) relayoutRows(true);
    return Control::eventFilter(watched, e);
}

void registerDataGridClass() {
    ClassInfo info;
    info.progId = QStringLiteral("DataGrid");
    info.meta = &DataGrid::staticMetaObject;
    info.create = [](QWidget* parent) -> Control* { return new DataGrid(parent); };
    info.summary = QStringLiteral("A grid of a data control's records, one row each, in splits side by side that scroll "
                                  "together; a split may be locked against editing.");
    info.example = QStringLiteral(R"([[control]]
Class = "DataGrid"
Name = "DataGrid1"
Left = 240
Top = 1320
Width = 7200
Height = 2400
DataSource = "Data1"
SplitLayout = [ { ColumnCount = 2, Locked = true }, { ColumnCount = 0 } ]   # 0: the fields left
)");
    info.propertyHelp = {
        {QStringLiteral("SplitLayout"),
         QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "The grid's splits, left to right: ColumnCount columns each (0: those left), and Locked against editing."))},
        {QStringLiteral("Splits"), QString::fromUtf8(QT_TRANSLATE_NOOP("platform::PropertyHelp", "The splits, for code."))},
    };
    ClassRegistry::instance().add(std::move(info));
}

}  // namespace platform
