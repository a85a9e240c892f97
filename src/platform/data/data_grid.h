#pragma once
// The data grid: the rows and fields of the record set of a data control (named in DataSource;
// no DataField) as a table with a header of field names and a record selector. It follows the
// set both ways: its current row is the set's current record, and choosing a row moves the set
// there, through the data control, so that what was typed into the form is saved first.
//
// It is virtual: it keeps only the rows on screen (and a margin), read by position from the
// set, so a table of a million rows opens and scrolls as fast as one of a thousand. The table
// views show only a screen of rows; the grid's own scroll bar says which.
//
// A cell edit begins an edit of the current record (or joins the one pending) and writes the
// field into it; the record is saved when the row is left or the data control saves. A save
// that the data refuse shows its message and keeps the row and the edit.
//
// Splits: the columns are shown in one or more side-by-side views, each over a range of the
// fields, with its own horizontal scrolling and its own Locked, which refuses every edit in it
// (typing, paste) and still lets the user select and copy.
#include "platform/data/record_rows.h"
#include "platform/host/control.h"

#include <QFont>
#include <QObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStaticText>
#include <QStringList>
#include <QVariantList>
#include <map>
#include <memory>
#include <vector>

class QScrollBar;
class QSplitter;
class QTableView;
class QAbstractItemModel;
class QStyleOptionViewItem;

namespace platform {

class Data;
class DataGrid;
class Recordset;
class GridModel;
class GridView;
class GridSelection;
class GridDelegate;
class RowHeader;

class GridSplit : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked NOTIFY lockedChanged)
    Q_PROPERTY(int ColumnCount READ ColumnCount WRITE setColumnCount NOTIFY columnCountChanged)
    Q_PROPERTY(int FirstColumn READ FirstColumn NOTIFY firstColumnChanged)
    Q_PROPERTY(int Index READ Index NOTIFY indexChanged)

public:
    explicit GridSplit(DataGrid* grid);
    bool Locked() const { return locked_; }
    void setLocked(bool l);
    // The number of fields shown; 0 shows every field after those of the splits before it.
    int ColumnCount() const { return columnCount_; }
    void setColumnCount(int n);   // 5 for a negative count
    // The first field shown, after those of the splits before it.
    int FirstColumn() const;
    int Index() const;

signals:
    // The properties' new values: FirstColumn and Index also when a split before this one
    // changes, comes or goes.
    void lockedChanged(bool Locked);
    void columnCountChanged(int ColumnCount);
    void firstColumnChanged(int FirstColumn);
    void indexChanged(int Index);

private:
    friend class DataGrid;
    DataGrid* grid_;
    bool locked_ = false;
    int columnCount_ = 0;
    // As last told.
    bool lockedTold_ = false;
    int columnCountTold_ = 0, firstColumnTold_ = 0, indexTold_ = -1;
};

class GridSplits : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count NOTIFY countChanged)

public:
    explicit GridSplits(DataGrid* grid);
    int Count() const;
    // The split at an index from 0 (any integer type); 9 outside 0 .. Count-1.
    Q_INVOKABLE platform::GridSplit* Item(const QVariant& index) const;
    // A new last split, showing the fields no split before it shows.
    Q_INVOKABLE platform::GridSplit* Add();
    // 9 outside 0 .. Count-1; 5 for the only split, since a grid has at least one.
    Q_INVOKABLE void Remove(const QVariant& index);

signals:
    void countChanged(int Count);

private:
    friend class DataGrid;
    DataGrid* grid_;
    int countTold_ = 1;
};

class DataGrid : public Control {
    Q_OBJECT
    Q_PROPERTY(platform::GridSplits* Splits READ splitsObject STORED false CONSTANT)
    // The splits as a form file gives them: a list of tables { ColumnCount = n, Locked = b }.
    Q_PROPERTY(QVariantList SplitLayout READ SplitLayout WRITE setSplitLayout NOTIFY splitLayoutChanged)

public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    GridSplits* splitsObject() const { return splits_; }
    // Splits(i) as a caller writes it: the split's object.
    Q_INVOKABLE platform::GridSplit* Splits(const QVariant& index) const { return splits_->Item(index); }
    QVariantList SplitLayout() const;
    // 5 for an entry that is not such a table, or a key that is not one of the two.
    void setSplitLayout(const QVariantList& layout);

    // The view of split i, its model (the rows on screen) and the vertical scroll bar.
    QTableView* splitView(int i) const;
    QAbstractItemModel* model() const;
    QScrollBar* verticalBar() const { return vbar_; }
    // The set position of the first row on screen, and how many rows the screen shows.
    qint64 topRecord() const { return top_; }
    int screenRows() const { return screenRows_; }
    // Rows the record set has been asked for since the grid was made (reads of windows).
    qint64 rowsRead() const { return rows_.rowsRead(); }

    // Bound to a data control, it shows the whole record set rather than one field.
    bool isBindable() const override { return true; }
    QVariant boundValue() const override { return {}; }
    // The data control shows a record (or another record set): the grid follows, and drops an
    // open cell editor, whose typing the data control has saved or discarded by now.
    void setBoundValue(const QVariant&) override;
    // For the data control's save: writes what is typed into an open cell into the current
    // record's pending edit. Throws what the field refuses.
    void saveTyping();

    void setToolTipText(const QString& t) override;
    // Named on a form already shown, it shows that data control's set at once rather than at
    // the data control's next move.
    void setDataSource(const QString& s) override;

signals:
    void splitLayoutChanged(const QVariantList& SplitLayout);

protected:
    void applyColors() override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class GridSplit;
    friend class GridSplits;
    friend class GridModel;
    friend class GridView;
    friend class GridSelection;
    friend class GridDelegate;
    friend class RowHeader;

    // --- the record set ---
    Data* findData() const;
    void follow();
    qint64 currentRecord() const;
    qint64 recordAtRow(int row) const { return top_ + row; }
    bool editable() const;
    // The current record has changes from the grid not yet saved (or typing in a cell).
    bool pending() const;
    // Moves the record set to a position through the data control; false when refused (the
    // user has been told) or when the grid went away meanwhile.
    bool moveRecordTo(qint64 position);
    void cancelRowEdit();

    // --- rows on screen ---
    const QVariantList* cachedRow(qint64 record) const;
    QVariant valueAt(qint64 record, int column) const;
    // A cell's text laid out (elided to `width` where it is wider), kept while its row is held.
    const QStaticText& laidOutText(qint64 record, int column, const QString& text, int width, const QStyleOptionViewItem& option) const;
    // Fits the rows on screen to the views' height; with notify, tells the views.
    void relayoutRows(bool notify);
    // byUser: the user scrolled, and a cell being edited is written first.
    void setTop(qint64 top, bool byUser);
    void ensureVisible(qint64 record);
    void placeCurrentIndex();
    int rowHeight() const;

    // --- editing ---
    // Writes a cell's text into the current record's pending edit, raising no event; false
    // when the field already held it. Throws what is refused.
    bool writeField(int column, const QString& text);
    // The editor's text written (shown to the user when refused, unless quiet); false when refused.
    bool flushEditor(bool tell);
    void dropEditor();
    void editorOpened(QWidget* editor, const QModelIndex& index, GridDelegate* delegate);
    void editorTyped();
    bool commitCell(const QModelIndex& index, const QString& text, QString* refusal);
    void paste(GridView* view);
    void copy(GridView* view);
    void tell(const QString& what);

    // --- splits ---
    int splitOf(const GridView* v) const;
    bool columnInSplit(int column, int split) const;
    int splitFirst(int split) const;
    int splitCount(int split) const;   // resolved against the record set's fields
    void rebuildSplits();
    void applySplitColumns();
    void autosizeColumns();
    void fitSplits();
    void splitLockChanged(int split);
    // Emits the NOTIFY signals of the splits, of Splits.Count and of SplitLayout for what
    // changed since told.
    void notifySplits();

    GridSplits* splits_ = nullptr;
    std::vector<GridSplit*> splitList_;
    QSplitter* splitter_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    std::vector<GridView*> views_;
    GridModel* model_ = nullptr;
    GridSelection* selection_ = nullptr;

    QPointer<Data> data_;
    std::shared_ptr<Recordset> rs_;
    qint64 count_ = 0;
    int fields_ = 0;
    QStringList fieldNames_;
    qint64 top_ = 0;
    int screenRows_ = 0;     // rows the model has: those on screen, the last maybe in part
    int fullRows_ = 1;       // rows wholly on screen
    int currentColumn_ = 0;
    bool following_ = false;
    bool sized_ = false;     // columns sized for the current record set
    bool splitsDragged_ = false;
    mutable RecordRows rows_{RecordRows::WholeSet};   // the rows on screen and about them, as read
    struct CellText {
        QString text;
        int width = -1;
        QFont font;
        Qt::TextElideMode elide = Qt::ElideRight;
        QStaticText shown;
    };
    mutable std::map<std::pair<qint64, int>, CellText> texts_;   // by record and field

    QPointer<QWidget> editor_;
    QPersistentModelIndex editorIndex_;
    QPointer<GridDelegate> editorDelegate_;
    qint64 editorRecord_ = -1;            // the record the editor was opened on
    const Recordset* editorRs_ = nullptr;  // and its set
    bool editorEdited_ = false;
    bool wroteRow_ = false;   // the grid wrote into the current record since it was shown
    QVariantList splitLayoutTold_;
    int typingInEditor_ = 0;  // handlers of the typing in the open editor now running
};

// Registers "DataGrid" with the class registry.
void registerDataGridClass();

}  // namespace platform
