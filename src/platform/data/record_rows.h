#pragma once
// The rows of a record set as a view reads them: by position, a window of rows at a time about
// the one asked for, held until the set changes. The data grid and the records' item model both
// read through it, so that they read, hold and follow the rows alike.
//
// Only the rows asked for are read: a window is a screen of rows (the caller says how many),
// and reading on from the rows held reads a second screen ahead in that direction, so that
// scrolling on reads nothing for a while.
#include <QVariant>
#include <QVariantList>
#include <memory>
#include <vector>

namespace platform {

class Recordset;

// Whether a stored value is a number (shown right-aligned, read as a Boolean by its value).
bool isNumericValue(const QVariant& v);

class RecordRows {
public:
    // How far a row may be asked for while the set's keyset is still being read in steps: only
    // among the rows read so far (a model, whose rows come as they are read), or anywhere in
    // the set (a view that knows the set's count and reads on as far as it shows).
    enum Reach { ReadSoFar, WholeSet };
    explicit RecordRows(Reach reach = ReadSoFar) : reach_(reach) {}

    // Shows another record set (or none): nothing read is kept.
    void setRecordset(std::shared_ptr<Recordset> rs);
    const std::shared_ptr<Recordset>& recordset() const { return rs_; }

    // The stored values of the record at a position, read (with its window) when not held;
    // null outside the set or when the engine refused the read (a locked file): shown empty
    // for now, read again when next asked. `window` is the number of rows a screen shows;
    // `top` the position of its first row, when the caller has one.
    const QVariantList* row(qint64 record, qint64 window, qint64 top = -1);
    // What a cell shows: the stored value, or, on the current record, its pending edit (what
    // was typed and not yet saved). Invalid for a field the row lacks.
    QVariant value(qint64 record, int field, qint64 window, qint64 top = -1);
    // The row as held, without reading; null when it is not held.
    const QVariantList* held(qint64 record) const;

    // Every row is read anew when next asked.
    void clear();
    // The set changed under the rows held: those after an insertion or a removal move with it;
    // a row written or read anew is read again.
    void inserted(qint64 first, qint64 count);
    void removed(qint64 first, qint64 count);
    void changed(qint64 record);

    // The first position held and the number of rows held from there.
    qint64 heldFirst() const { return first_; }
    qint64 heldCount() const { return qint64(rows_.size()); }
    // Rows asked of the record set since this was made.
    qint64 rowsRead() const { return rowsRead_; }

private:
    Reach reach_;
    std::shared_ptr<Recordset> rs_;
    qint64 first_ = 0;
    std::vector<QVariantList> rows_;
    qint64 rowsRead_ = 0;
};

}  // namespace platform
