#pragma once
// The records of a data control as a Qt item model (Data::itemModel()): a row per record of its
// current record set in the set's order, a column per field, headed by the field's name. Values
// come typed as their columns are declared (dates as QDate, date-times as QDateTime or, with no
// time, QDate, Booleans as bool, whole numbers as qlonglong), Null as an invalid QVariant.
//
// It follows the data control: another record set or Refresh resets it, a record added or
// deleted (by any control or by code) inserts or removes its row, a save changes the cells it
// changed. Rows are read only when a view asks for them, a screen at a time.
//
// setData edits as a bound box does: the record set converts the value to its column's type,
// an empty text leaves the field empty (Null), and the record is saved at once, conditional on
// it still being as it was read (the record becomes current first, what was typed into the form
// saved with it). A refusal returns false and raises the data control's Error event.
//
// Data::selectionModel() keeps the current record as the current row, both ways: moving the set
// moves the current row, and a view choosing another row moves the set there (what was typed
// saved first; a refusal keeps the row).
#include "platform/data/record_rows.h"

#include <QAbstractTableModel>
#include <QItemSelectionModel>
#include <QMetaType>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {

class Data;
class Recordset;

class RecordModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordModel(Data* data);
    ~RecordModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    // Saves what is still pending on the current record (an edit the data refused before, what
    // was typed into the form): a mapper's submit() and a view's closed editor end here. A
    // refusal returns false and raises the data control's Error event.
    bool submit() override;
    // A keyset still being read gives the rows read so far, and more as they come.
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The data control shows another record set, or none.
    void follow(std::shared_ptr<Recordset> rs);
    // Makes the record at `row` current through the data control (what was typed is saved
    // first); false when refused (the data control has told of it) or when it went meanwhile.
    bool moveTo(int row);
    // Rows read from the record set since the model was made.
    qint64 rowsRead() const { return rows_.rowsRead(); }

private:
    void onInserted(qint64 first, qint64 count);
    void onRemoved(qint64 first, qint64 count);
    void onChanged(qint64 record);
    // The set's position of a row; while rows come or go, rows are still numbered as before.
    qint64 positionOf(int row) const;
    QVariant storedAt(int row, int column) const;

    QPointer<Data> data_;
    mutable RecordRows rows_;
    std::vector<QMetaObject::Connection> connections_;
    int count_ = 0;
    int fields_ = 0;
    QStringList names_;
    std::vector<QMetaType> types_;
    // Rows being inserted (count > 0) or removed (count < 0) at `first` of the set.
    qint64 shiftFirst_ = 0, shiftCount_ = 0;
    // Changes being told to the views, from their beginning to the end of their last signal.
    int changing_ = 0;
    struct Changing {
        explicit Changing(int& n) : n_(n) { ++n_; }
        ~Changing() { --n_; }
        int& n_;
    };
};

// The current record as the current row of the model's views.
class RecordSelection : public QItemSelectionModel {
    Q_OBJECT

public:
    RecordSelection(RecordModel* model, Data* data);
    void setCurrentIndex(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    // The set moved (or another one is shown): the current row follows it.
    void follow();

private:
    RecordModel* model_;
    QPointer<Data> data_;
    bool following_ = false;
};

}  // namespace platform
