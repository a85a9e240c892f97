#pragma once
// A record set: the rows of a record source (a table, a saved query or SQL text) with one
// current record, moved through, edited, added to and deleted from.
//
// A set holds a keyset: the rowids of its rows in the set's order, 8 bytes a row; the current
// row's fields are read on demand by rowid with one cached statement. Saved queries and SQL
// text have no rowids: their result is copied once, when the set opens, into a temporary table
// of the connection (kept in the engine's temporary storage, not in this process's memory),
// and the keyset runs over that copy in the query's order. Such a set cannot be updated; the
// sets opened from it share the copy, which goes when the last of them does.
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

class Field : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QVariant Value READ Value WRITE setValue)
public:
    Field(Recordset* rs, int index, QObject* parent);
    QString Name() const;
    QVariant Value() const;
    void setValue(const QVariant& v);

private:
    Recordset* rs_;
    int index_;
};

class Fields : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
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
    Q_PROPERTY(int RecordCount READ RecordCount)
    Q_PROPERTY(int EditMode READ EditMode)
    Q_PROPERTY(bool BOF READ isBOF)
    Q_PROPERTY(bool EOF READ isEOF)
    Q_PROPERTY(int AbsolutePosition READ AbsolutePosition WRITE setAbsolutePosition)
    Q_PROPERTY(QByteArray Bookmark READ Bookmark WRITE setBookmark)
    Q_PROPERTY(QByteArray LastModified READ LastModified)
    Q_PROPERTY(QString Filter READ Filter WRITE setFilter)
    Q_PROPERTY(QString Sort READ Sort WRITE setSort)
    Q_PROPERTY(platform::Fields* Fields READ fields)
    Q_PROPERTY(bool Updatable READ Updatable)
    Q_PROPERTY(QString RecordSource READ RecordSource)

public:
    enum EditModeValue { EditNone = 0, EditInProgress = 1, EditAdd = 2 };

    // Opens a record source: a table or saved query by name (brackets allowed) or SQL text.
    // Throws 3078 for a name the database lacks, 3075 for SQL it refuses.
    static std::shared_ptr<Recordset> open(std::shared_ptr<sql::Database> db, const QString& recordSource,
                                           bool readOnly = false);
    ~Recordset() override;

    int RecordCount() const { return int(count()); }
    int EditMode() const { return editMode_; }
    bool isBOF() const { return count() == 0 || pos_ < 0; }
    bool isEOF() const { return count() == 0 || pos_ >= qint64(count()); }
    // An addition in progress is no record of the set yet: it has no position.
    int AbsolutePosition() const { return hasCurrent() && editMode_ != EditAdd ? int(pos_) : -1; }
    void setAbsolutePosition(int position);   // 3001 outside 0 .. RecordCount-1
    QByteArray Bookmark() const;              // 3021 without a current record
    void setBookmark(const QByteArray& b);    // 3159 for a bookmark of no record of this set
    QByteArray LastModified() const;          // 3021 before any save of this set
    QString Filter() const { return filter_; }
    void setFilter(const QString& f) { filter_ = f; }
    QString Sort() const { return sort_; }
    void setSort(const QString& s) { sort_ = s; }
    platform::Fields* fields() const { return fields_; }
    bool Updatable() const;
    QString RecordSource() const { return recordSource_; }

    Q_INVOKABLE void MoveFirst();
    Q_INVOKABLE void MoveLast();
    Q_INVOKABLE void MoveNext();       // 3021 when already after the last record
    Q_INVOKABLE void MovePrevious();   // 3021 when already before the first record
    Q_INVOKABLE void AddNew();
    Q_INVOKABLE void Edit();
    Q_INVOKABLE void Update();
    Q_INVOKABLE void Delete();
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
    int fieldCount() const { return int(names_.size()); }
    QString fieldName(int i) const;
    int fieldIndex(const QString& name) const;   // regardless of case; -1 when missing
    bool hasCurrent() const;                     // a record, or a pending addition, to show
    QVariant value(int i) const;                 // 3021 without a current record
    QVariant value(const QString& name) const;   // 3265 for a missing field
    void setValue(int i, const QVariant& v);     // 3020 without Edit or AddNew
    void setValue(const QString& name, const QVariant& v);
    std::shared_ptr<sql::Database> database() const { return db_; }

    // The field values of the rows at positions first .. first+count-1 of the set, clamped to
    // it, read without moving the current record or touching a pending edit. A row deleted
    // through another set since this one opened comes back as an empty list.
    std::vector<QVariantList> readRows(qint64 first, qint64 count) const;

signals:
    // The current record changed, or its pending values were replaced (moves, AddNew,
    // CancelUpdate, Delete, a save).
    void currentChanged();

private:
    enum class Kind { Table, Snapshot };
    struct SnapshotTable;
    Recordset() = default;
    size_t count() const { return keys_.size(); }
    void load();
    void moveTo(qint64 pos);
    void discardPending();
    void requireUpdatable() const;
    void requireCurrent() const;
    const QVariantList& currentRow() const;
    qint64 keyAt(qint64 pos) const;
    qint64 findKey(qint64 key) const;
    int checkIndex(int i) const;

    std::shared_ptr<sql::Database> db_;
    QString recordSource_;
    Kind kind_ = Kind::Table;
    QString table_;              // the table's name, or the query's copy
    QString tableSql_;           // the same, quoted (and qualified) for SQL
    std::shared_ptr<SnapshotTable> snapshot_;
    bool readOnly_ = false;
    QStringList where_;          // conditions combined with AND, from this set and its sources
    QVariantList whereParams_;
    QString order_;
    QString filter_, sort_;      // what the next openRecordset() applies
    QStringList names_;
    platform::Fields* fields_ = nullptr;

    std::vector<qint64> keys_;               // rowids in the set's order
    bool keysAscending_ = false;             // keys sorted, so lookups may bisect
    qint64 pos_ = -1;                        // -1 before the first, count() after the last
    bool currentDeleted_ = false;            // the current record was deleted; pos_ is its successor
    int editMode_ = EditNone;
    QVariantList buffer_;
    std::vector<bool> dirty_;
    qint64 addReturnPos_ = -1;
    std::optional<qint64> lastModified_;
    std::unique_ptr<sql::Statement> rowStmt_;
    mutable qint64 cachedKey_ = -1;
    mutable bool cacheValid_ = false;
    mutable QVariantList cache_;
    std::shared_ptr<Recordset> lastOpened_;
};

}  // namespace platform
