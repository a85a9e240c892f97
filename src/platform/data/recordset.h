#pragma once
// A record set: the rows of a record source (a table, a saved query or SQL text) with one
// current record, moved through, edited, added to and deleted from.
//
// A set holds a keyset: the identity of each of its rows in the set's order, and reads the
// current row's fields by identity with one cached statement. A row's identity is its table's
// primary key; a table without one is identified by its row number, which the engine may
// renumber (VACUUM), so saves to such a table also require every column to hold what was read.
// While every identity is one integer (a rowid or an integer key) the keyset holds 8 bytes a
// row; other keys are kept encoded in one buffer, still found by position at once.
//
// A SELECT over one table (with WHERE, ORDER BY, chosen columns) keeps a keyset of that table
// and can be updated. Other queries, saved queries and tables that give no stable identity are
// copied once, when the set opens, into a temporary table of the connection (kept in the
// engine's temporary storage, not in this process's memory); the keyset runs over that copy in
// the query's order. Such a set cannot be updated; the sets opened from it share the copy,
// which goes when the last of them does.
//
// Every save is one transaction and conditional on what was read: an edit writes only if the
// fields it changes still hold the values read, a delete only if the record is still as read.
// Otherwise it is refused with 3197 and nothing is written.
#include "platform/data/database.h"
#include "platform/data/query_dialect.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

// The C library's EOF macro would otherwise swallow the published member of that name.
#ifdef Q_MOC_RUN
#undef EOF
#endif

namespace platform {

class Recordset;

// The data control showing a record set keeps what the user typed into its bound controls until
// it is saved. The set asks its owner before every move (and before AddNew), so that the typing
// is saved first or the move refused with the save's error, and EditMode counts it as an edit.
class RecordsetOwner {
public:
    virtual bool hasPendingTyping() const = 0;
    virtual void savePendingTyping() = 0;   // throws when the data refuse it

protected:
    ~RecordsetOwner() = default;
};

class Field : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name CONSTANT)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue NOTIFY valueChanged)
public:
    Field(Recordset* rs, int index, QObject* parent);
    QString Name() const;
    QVariant Value() const;
    void setValue(const QVariant& v);

signals:
    // The current record's value of the field, or its pending value, changed (a move, an
    // edit); Null, and no current record, as an invalid QVariant.
    void valueChanged(const QVariant& Value);

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    friend class Recordset;
    QVariant shownValue() const;   // Value(), or invalid where that fails
    void notify();
    Recordset* rs_;
    int index_;
    bool watched_ = false;
    QVariant told_;
};

class Fields : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count CONSTANT)
public:
    Fields(Recordset* rs, const QStringList& names);
    int Count() const { return int(items_.size()); }
    // By index from 0 or by name regardless of case; 3265 when there is no such field.
    Q_INVOKABLE platform::Field* Item(const QVariant& key) const;

private:
    Recordset* rs_;
    std::vector<Field*> items_;
};

class Recordset : public QObject, public std::enable_shared_from_this<Recordset> {
    Q_OBJECT
    Q_PROPERTY(int RecordCount READ RecordCount NOTIFY recordCountChanged)
    Q_PROPERTY(int EditMode READ EditMode NOTIFY editModeChanged)
    Q_PROPERTY(bool BOF READ isBOF NOTIFY bofChanged)
    Q_PROPERTY(bool EOF READ isEOF NOTIFY eofChanged)
    Q_PROPERTY(int AbsolutePosition READ AbsolutePosition WRITE setAbsolutePosition NOTIFY absolutePositionChanged)
    Q_PROPERTY(QByteArray Bookmark READ Bookmark WRITE setBookmark NOTIFY bookmarkChanged)
    Q_PROPERTY(QByteArray LastModified READ LastModified NOTIFY lastModifiedChanged)
    Q_PROPERTY(QString Filter READ Filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(QString Sort READ Sort WRITE setSort NOTIFY sortChanged)
    Q_PROPERTY(platform::Fields* Fields READ fields CONSTANT)
    Q_PROPERTY(bool Updatable READ Updatable CONSTANT)
    Q_PROPERTY(QString RecordSource READ RecordSource CONSTANT)

public:
    enum EditModeValue { EditNone = 0, EditInProgress = 1, EditAdd = 2 };

    // Opens a record source: a table or saved query by name (brackets allowed) or SQL text.
    // Throws 3078 for a name the database lacks, 3075 for SQL it refuses.
    static std::shared_ptr<Recordset> open(std::shared_ptr<sql::Database> db, const QString& recordSource,
                                           bool readOnly = false);
    ~Recordset() override;

    int RecordCount() const { return int(count()); }
    // EditInProgress also while the owner holds typing that no Edit or AddNew began.
    int EditMode() const {
        return editMode_ == EditNone && owner_ && owner_->hasPendingTyping() ? int(EditInProgress) : editMode_;
    }
    // What Edit or AddNew began, without the owner's typing.
    int ownEditMode() const { return editMode_; }
    // At most one owner: the data control that shows the set. A set without one moves as asked.
    RecordsetOwner* owner() const { return owner_; }
    void setOwner(RecordsetOwner* o) { owner_ = o; }
    bool isBOF() const { return count() == 0 || pos_ < 0; }
    bool isEOF() const { return count() == 0 || pos_ >= qint64(count()); }
    // An addition in progress is no record of the set yet: it has no position.
    int AbsolutePosition() const { return hasCurrent() && editMode_ != EditAdd ? int(pos_) : -1; }
    void setAbsolutePosition(int position);   // 3001 outside 0 .. RecordCount-1
    QByteArray Bookmark() const;              // 3021 without a current record
    void setBookmark(const QByteArray& b);    // 3159 for a bookmark of no record of this set
    QByteArray LastModified() const;          // 3021 before any save of this set
    QString Filter() const { return filter_; }
    void setFilter(const QString& f);
    QString Sort() const { return sort_; }
    void setSort(const QString& s);
    platform::Fields* fields() const { return fields_; }
    bool Updatable() const;
    QString RecordSource() const { return recordSource_; }

    // A move reads its record first: one the engine cannot read (the file locked by another
    // program, a damaged page) fails the move and leaves the set, and its record, as they were.
    Q_INVOKABLE void MoveFirst();
    Q_INVOKABLE void MoveLast();
    Q_INVOKABLE void MoveNext();       // 3021 when already after the last record
    Q_INVOKABLE void MovePrevious();   // 3021 when already before the first record
    Q_INVOKABLE void AddNew();
    Q_INVOKABLE void Edit();
    // 3197 when another user changed the fields being saved, or deleted the record, since it
    // was read; the edit stays pending.
    Q_INVOKABLE void Update();
    // 3197 when the record is no longer as it was read.
    Q_INVOKABLE void Delete();
    // Discards what is pending and reads the current record anew.
    Q_INVOKABLE void CancelUpdate(int updateType = 1);
    // By-name form of openRecordset(): this set keeps the new one alive until it opens another,
    // so that a caller holding only the object can assign it to a data control.
    Q_INVOKABLE platform::Recordset* OpenRecordset();
    // Fields(i) and Fields("name") as a caller writes them: the field's object.
    Q_INVOKABLE platform::Field* Fields(const QVariant& key) const { return fields_->Item(key); }

    // A new record set over the same source with this set's rows, narrowed by Filter and
    // ordered by Sort when they are set; its first record is current.
    std::shared_ptr<Recordset> openRecordset() const;

    // Fields of the current record (or of the pending edit or addition).
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;   // regardless of case; -1 when missing
    // What a field's column is declared to hold, where the form shows its values in a form of
    // their own; Other for any other field and for the fields of a query copied whole.
    enum class FieldKind { Other, Boolean, Date, DateTime, Time };
    FieldKind fieldKind(int i) const;
    bool hasCurrent() const;                     // a record, or a pending addition, to show
    bool isCurrentDeleted() const { return currentDeleted_; }   // the current record went meanwhile
    QVariant value(int i) const;                 // 3021 without a current record
    QVariant value(const QString& name) const;   // 3265 for a missing field
    // 3020 without Edit or AddNew; 3421 for a value the field's type cannot take. A text is
    // stored as its column's declared type (integer, real, numeric, Boolean, date), read in
    // the user's locale or in the C one.
    void setValue(int i, const QVariant& v);
    void setValue(const QString& name, const QVariant& v);
    std::shared_ptr<sql::Database> database() const { return db_; }

    // The field values of the rows at positions first .. first+count-1 of the set, clamped to
    // it, read without moving the current record or touching a pending edit. A row deleted
    // through another set since this one opened comes back as an empty list.
    std::vector<QVariantList> readRows(qint64 first, qint64 count) const;
    // The rows whose identities have been read: those readRows() reaches at no further cost.
    qint64 loadedCount() const { return qint64(count()); }
    // The type the field's column declares, as the Qt type its values are taken as (a date,
    // a Boolean, a whole number, a text...); invalid where any value goes (no declared type,
    // a numeric one, a computed field).
    QMetaType fieldMetaType(int i) const;
    // What setValue() would store for `v`; throws what it would refuse.
    QVariant storedForm(int i, const QVariant& v) const { return convert(checkIndex(i), v); }

signals:
    // The current record changed, or its pending values were replaced (moves, AddNew,
    // CancelUpdate, Delete, a save).
    void currentChanged();
    // Rows joined the set at `first` (an addition saved, more of the keyset read), left it (a
    // delete, a record another user deleted), or a row's stored values were written or read
    // anew. Each is raised after the change, before currentChanged.
    void rowsInserted(qint64 first, qint64 count);
    void rowsRemoved(qint64 first, qint64 count);
    void rowChanged(qint64 position);
    // The published properties' new values, once for each change, before currentChanged. Those
    // that follow the current record are watched only once something connects to them, so
    // that a move costs nothing more for the signals nobody hears.
    void recordCountChanged(int RecordCount);
    void editModeChanged(int EditMode);
    void bofChanged(bool bof);
    void eofChanged(bool eof);
    void absolutePositionChanged(int AbsolutePosition);
    void bookmarkChanged(const QByteArray& Bookmark);
    void lastModifiedChanged(const QByteArray& LastModified);
    void filterChanged(const QString& Filter);
    void sortChanged(const QString& Sort);

public:
    // What the owner holds changed (typing began in a bound box, or was saved or shown
    // anew): EditMode may read otherwise.
    void ownerTypingChanged() { notifyState(); }
    bool watchesEditMode() const { return told_[WatchEditMode].watched; }

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    friend class Field;
    // The properties that follow the current record, as last told, for those watched.
    enum Watched { WatchCount, WatchEditMode, WatchBOF, WatchEOF, WatchPosition, WatchBookmark, WatchLastModified, WatchedCount };
    QVariant watchedValue(int w) const;
    // Emits the NOTIFY signal of each watched property that changed since told; beforeShow:
    // currentChanged follows, and the owner shows the record.
    void notifyState(bool beforeShow = false);
    struct Told {
        bool watched = false;
        QVariant value;
    };
    Told told_[WatchedCount];
    int watchedFields_ = 0;

    enum class Kind { Table, Snapshot };
    struct SnapshotTable;
    struct Source;
    using Identity = QVariantList;   // the values of a row's identity columns

    // Identities in the set's order, each found by its position in constant time.
    class Keyset {
    public:
        size_t size() const { return general_ ? offsets_.size() - 1 : ints_.size(); }
        // One integer for each row (bindable as it is) rather than encoded values.
        bool integral() const { return !general_; }
        qint64 intAt(size_t i) const { return ints_[i]; }
        Identity at(size_t i) const;
        QByteArray encodedAt(size_t i) const;
        void append(const Identity& id);
        void appendInt(qint64 k) {
            if (general_) return append({QVariant(qlonglong(k))});
            if (!ints_.empty() && k <= ints_.back()) ascending_ = false;
            ints_.push_back(k);
        }
        void replace(size_t i, const Identity& id);
        void erase(size_t i);
        // The position of an identity, looked at first at `hint`; -1 when it is not in the set.
        qint64 find(const Identity& id, qint64 hint) const;

    private:
        void generalise();
        std::vector<qint64> ints_;
        bool ascending_ = true;          // ints_ strictly ascending, so lookups may bisect
        bool general_ = false;
        QByteArray blob_;                // encoded identities, one after another
        std::vector<qsizetype> offsets_{0};
    };

    Recordset() = default;
    size_t count() const { return keys_.size(); }
    // Reads the keyset and the first row; true when an identity had an empty (NULL) value.
    bool load();
    void moveTo(qint64 pos);
    void saveOwnersTyping();
    void settleConflict(const Identity& id);
    void discardPending();
    void requireUpdatable() const;
    void requireCurrent() const;
    // The current record's stored values as last read: what the user saw.
    const QVariantList& currentRow() const;
    // Reads the stored values of the row at a position; false when no row has its identity.
    bool readRow(qint64 pos, QVariantList& row) const;
    bool readRow(const Identity& id, QVariantList& row) const;
    bool fetchRow(QVariantList& row) const;   // steps the row statement once it is bound
    void bindIdentity(sql::Statement& st, int first, qint64 pos) const;
    Identity identityAt(qint64 pos) const { return keys_.at(size_t(pos)); }
    QVariant convert(int field, const QVariant& v) const;
    // The refusal of a save that found the record no longer as it was read.
    // `checked` are the columns of `read` that the save required to be unchanged.
    Error changedError(const Identity& id, const QVariantList& read, const std::vector<int>& checked,
                       const QString& action) const;
    int checkIndex(int i) const;

    std::shared_ptr<sql::Database> db_;
    QString recordSource_;
    std::shared_ptr<const Source> source_;
    bool readOnly_ = false;
    QStringList where_;          // conditions combined with AND, from this set and its sources
    QVariantList whereParams_;
    QString order_;
    QString filter_, sort_;      // what the next openRecordset() applies
    platform::Fields* fields_ = nullptr;

    Keyset keys_;
    qint64 pos_ = -1;                        // -1 before the first, count() after the last
    bool currentDeleted_ = false;            // the current record was deleted; pos_ is its successor
    int editMode_ = EditNone;
    QVariantList buffer_;                    // the pending values of the fields
    QVariantList original_;                  // the row as read when the edit began
    std::vector<bool> dirty_;
    qint64 addReturnPos_ = -1;
    std::optional<QByteArray> lastModified_;   // an encoded identity
    std::unique_ptr<sql::Statement> rowStmt_;
    // The row at pos_ as last read, or that it was gone; nothing before the first read.
    enum class Cache { None, Held, Gone };
    mutable Cache cache_ = Cache::None;
    mutable QVariantList cacheRow_;
    std::shared_ptr<Recordset> lastOpened_;
    RecordsetOwner* owner_ = nullptr;
};

}  // namespace platform
