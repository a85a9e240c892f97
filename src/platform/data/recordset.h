#pragma once
// A record set: the rows of a record source (a table, a saved query or SQL text) with one
// current record, moved through, edited, added to and deleted from, over whichever engine its
// data control opened (engine.h): a SQLite file, or a database server.
//
// Identity. A set holds a keyset: the identity of each of its rows in the set's order, and
// reads the current row's fields by identity with one statement the engine keeps prepared. A
// row's identity is its table's primary key; in a file, a table without one is identified by its
// row number, which the engine may renumber (VACUUM); on a server a table without one cannot be
// changed. While every identity is one integer the keyset holds 8 bytes a row; other keys are
// kept encoded, still found by position at once.
//
// Whole-row condition. A row is read whole: every column of its table, and in a file its row
// number too where that is not its key. Every save and every delete is one transaction,
// conditional on the identity and on every column still holding exactly what was read (the
// stored bytes in a file; on a server the value, as the column's type compares it); otherwise it
// is refused with 3197 and nothing is written. A record deleted and replaced by another under the
// same key is thus told as deleted, never saved onto the newcomer: its row number differs, or,
// where there is none to tell, every other column does. A record someone else changed is told
// once, naming what they changed; saving again writes only the fields the user changed, so both
// changes are kept.
//
// Stored bytes. Text that is not UTF-8 (Latin-1 from older programs) is kept as the bytes stored
// (sql::StoredText): compared and written back unchanged, and shown as Latin-1.
//
// Reading in steps. Opening reads the first screen of identities in the set's order and the first
// record; the rest is read from the event loop in short steps (the engine's KeyStream), or at
// once where a caller needs it (MoveLast, a position or bookmark further on, readRows, an
// addition). RecordCount is exact whenever it is read: counted by the engine where it can count
// the set without reading its keyset, otherwise by reading the keyset to its end. The keyset
// grows in blocks that never move, so its peak is what it keeps. An engine whose reads in steps
// hold its connection (a file's) has them finished before every write.
//
// Copies. A SELECT over one table (with WHERE, ORDER BY, chosen columns) keeps a keyset of that
// table and can be updated. Other queries, saved queries and tables that give no stable identity
// are copied by the engine (in a file into a temporary table of the connection, on a server into
// a cursor of the session), not into this process's memory; such a set cannot be updated.
//
// Bounds. A record source that never ends cannot hang the form. The environment sets them, read
// as a set opens: TAVRION_MAX_RECORDS, the most records a copied record source may give (default
// 10,000,000); TAVRION_READ_WAIT_S, the longest that one read of the engine may take while a set
// is read, filtered or sorted (default 60 s). At run time Esc stops a set that has been reading
// for more than a second. A set stopped so, or by a failure of the engine while it reads in
// steps, is empty from then on and its owner is told.
//
// The SQL a set issues is its engine's (EngineSource): the set only joins the conditions of
// its filters, in order, and keeps the order of its last sort.
#include "platform/data/database.h"
#include "platform/data/engine.h"
#include "platform/data/query_dialect.h"

#include <QByteArray>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class QTimer;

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
    // The set could not be read to its end while it was read in steps (a bound, Esc, the engine):
    // it is empty now. Called from the event loop.
    virtual void recordsetFailed(const Error&) {}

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
    // Throws 3078 for a name the database lacks, 3075 for SQL it refuses, 3000 for a source that
    // passes a bound before its first screen is read.
    static std::shared_ptr<Recordset> open(std::shared_ptr<sql::Engine> engine, const QString& recordSource,
                                           bool readOnly = false);
    // The same over a SQLite file's connection.
    static std::shared_ptr<Recordset> open(std::shared_ptr<sql::Database> db, const QString& recordSource,
                                           bool readOnly = false);
    ~Recordset() override;

    // Exact: counts the whole table, or reads the rest of the keyset, when it is not all read yet.
    int RecordCount() const;
    // EditInProgress also while the owner holds typing that no Edit or AddNew began.
    int EditMode() const;
    // What Edit or AddNew began, without the owner's typing.
    int ownEditMode() const;
    // At most one owner: the data control that shows the set. A set without one moves as asked.
    RecordsetOwner* owner() const;
    void setOwner(RecordsetOwner* o);
    bool isBOF() const;
    bool isEOF() const;
    // An addition in progress is no record of the set yet: it has no position.
    int AbsolutePosition() const;
    void setAbsolutePosition(int position);   // 3001 outside 0 .. RecordCount-1
    QByteArray Bookmark() const;              // 3021 without a current record
    void setBookmark(const QByteArray& b);    // 3159 for a bookmark of no record of this set
    QByteArray LastModified() const;          // 3021 before any save of this set
    QString Filter() const;
    void setFilter(const QString& f);
    QString Sort() const;
    void setSort(const QString& s);
    platform::Fields* fields() const;
    bool Updatable() const;
    QString RecordSource() const;

    // A move reads its record first: one the engine cannot read (the file locked by another
    // program, a damaged page) fails the move and leaves the set, and its record, as they were.
    Q_INVOKABLE void MoveFirst();
    Q_INVOKABLE void MoveLast();
    Q_INVOKABLE void MoveNext();       // 3021 when already after the last record
    Q_INVOKABLE void MovePrevious();   // 3021 when already before the first record
    Q_INVOKABLE void AddNew();
    Q_INVOKABLE void Edit();
    // 3197 when the record is no longer as it was read. Changed by another user: the edit stays
    // pending, now checked against the record as it is, so that saving again keeps both changes
    // (or the user's, for a field both changed). Deleted or replaced: it leaves the set, and
    // nothing is pending.
    Q_INVOKABLE void Update();
    // 3197 when the record is no longer as it was read; deleted or replaced, it leaves the set.
    Q_INVOKABLE void Delete();
    // Discards what is pending and reads the current record anew.
    Q_INVOKABLE void CancelUpdate(int updateType = 1);
    // By-name form of openRecordset(): this set keeps the new one alive until it opens another,
    // so that a caller holding only the object can assign it to a data control.
    Q_INVOKABLE platform::Recordset* OpenRecordset();
    // Fields(i) and Fields("name") as a caller writes them: the field's object.
    Q_INVOKABLE platform::Field* Fields(const QVariant& key) const;

    // A new record set over the same source with this set's rows, narrowed by Filter and
    // ordered by Sort when they are set; its first record is current.
    std::shared_ptr<Recordset> openRecordset() const;
    // A new record set over the record source as this set was opened from it, without the
    // filters and orders this set and its sources added: what opening the source again gives,
    // without reading what the source is again.
    std::shared_ptr<Recordset> openSource() const;

    // Whether the whole keyset has been read; what stopped reading it, if anything did.
    bool fullyRead() const;
    const std::optional<Error>& readError() const;

    // Fields of the current record (or of the pending edit or addition).
    int fieldCount() const;
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;   // regardless of case; -1 when missing
    // What a field's column is declared to hold, where the form shows its values in a form of
    // their own; Other for any other field and for the fields of a query copied whole.
    enum class FieldKind { Other, Boolean, Date, DateTime, Time };
    FieldKind fieldKind(int i) const;
    bool hasCurrent() const;                     // a record, or a pending addition, to show
    bool isCurrentDeleted() const;               // the current record went meanwhile
    // 3021 without a current record. Stored text that is not UTF-8 comes as its Latin-1 reading.
    QVariant value(int i) const;
    QVariant value(const QString& name) const;   // 3265 for a missing field
    // 3020 without Edit or AddNew; 3421 for a value the field's type cannot take. A text is
    // stored as its column's declared type (integer, real, numeric, Boolean, date), read in
    // the user's locale or in the C one.
    void setValue(int i, const QVariant& v);
    void setValue(const QString& name, const QVariant& v);
    std::shared_ptr<sql::Engine> engine() const;
    // The SQLite file the set reads; none on a server.
    std::shared_ptr<sql::Database> database() const;

    // The field values of the rows at positions first .. first+count-1 of the set, clamped to
    // it, read without moving the current record or touching a pending edit. A row deleted
    // through another set since this one opened comes back as an empty list. Values as shown
    // (see value()).
    std::vector<QVariantList> readRows(qint64 first, qint64 count) const;
    // The rows whose identities have been read: those readRows() reaches at no further cost.
    qint64 loadedCount() const;
    // Reads up to `rows` more identities of a keyset still being read (rowsInserted tells of
    // them); nothing once it is all read.
    void readAhead(qint64 rows);
    // The type the field's column declares, as the Qt type its values are taken as (a date,
    // a Boolean, a whole number, a text...); invalid where any value goes (no declared type,
    // a numeric one, a computed field).
    QMetaType fieldMetaType(int i) const;
    // What setValue() would store for `v`; throws what it would refuse.
    QVariant storedForm(int i, const QVariant& v) const;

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
    void ownerTypingChanged();
    bool watchesEditMode() const;

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    friend class Field;
    // Everything else of the record set (recordset_p.h): its keyset, its position and pending
    // edit, its reading in steps and its routines, out of the installed class so that they can
    // change without changing its layout.
    struct Private;
    Recordset();
    std::unique_ptr<Private> d;
};

}  // namespace platform
