#include "platform/data/recordset.h"

#include <QtEndian>
#include <algorithm>
#include <sqlite3.h>

namespace platform {

using sql::Statement;

// --- fields ------------------------------------------------------------------------------------

Field::Field(Recordset* rs, int index, QObject* parent) : QObject(parent), rs_(rs), index_(index) {}
QString Field::Name() const { return rs_->fieldName(index_); }
QVariant Field::Value() const { return rs_->value(index_); }
void Field::setValue(const QVariant& v) { rs_->setValue(index_, v); }

Fields::Fields(Recordset* rs, const QStringList& names) : QObject(rs), rs_(rs) {
    for (int i = 0; i < names.size(); ++i) items_.push_back(new Field(rs, i, this));
}

Field* Fields::Item(const QVariant& key) const {
    if (key.metaType().id() == QMetaType::QString) {
        const int i = rs_->fieldIndex(key.toString());
        if (i < 0) throw Error(ErrNoSuchField, QStringLiteral("Item not found in this collection: no field '%1'.").arg(key.toString()));
        return items_[size_t(i)];
    }
    bool ok = false;
    const int i = key.toInt(&ok);
    if (!ok || i < 0 || i >= Count()) throw Error(ErrNoSuchField);
    return items_[size_t(i)];
}

// --- opening -----------------------------------------------------------------------------------

// The copy of a query's result that snapshot sets run over; dropped with the last of them.
struct Recordset::SnapshotTable {
    std::shared_ptr<sql::Database> db;
    QString name;
    ~SnapshotTable() {
        try {
            db->exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(sql::quoteIdentifier(name)));
        } catch (const Error&) {
            // The connection closes soon after and takes its temporary tables with it.
        }
    }
};

std::shared_ptr<Recordset> Recordset::open(std::shared_ptr<sql::Database> db, const QString& recordSource,
                                           bool readOnly) {
    if (!db) throw Error(ErrObjectNotSet);
    std::shared_ptr<Recordset> rs(new Recordset);
    rs->db_ = std::move(db);
    rs->recordSource_ = recordSource;
    rs->readOnly_ = readOnly;
    QString query;   // the query whose result is copied, for sources without rowids
    if (sql::isSqlText(recordSource)) {
        query = recordSource.trimmed();
        while (query.endsWith(u';')) query.chop(1);
        Statement probe(*rs->db_, query);
        if (probe.hadTail()) throw Error(ErrSyntax, QStringLiteral("The record source must be a single query."));
        if (!probe.readOnly() || probe.columnCount() == 0)
            throw Error(ErrSyntax, QStringLiteral("The record source must be a query that returns records."));
    } else {
        const QString name = sql::stripBrackets(recordSource);
        Statement find(*rs->db_, QStringLiteral("SELECT type, name FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
                                                "AND type IN ('table', 'view')"));
        find.bind(1, name);
        if (!find.step())
            throw Error(ErrNoSuchTable, QStringLiteral("The database has no table or query named '%1'.").arg(name));
        const QString type = find.column(0).toString();
        const QString real = find.column(1).toString();
        find.reset();
        bool hasRowid = false;
        if (type == u"table") {
            // Tables made WITHOUT ROWID have no keys to hold: they are read as snapshots.
            sqlite3_stmt* s = nullptr;
            const QByteArray probe = QStringLiteral("SELECT rowid FROM %1").arg(sql::quoteIdentifier(real)).toUtf8();
            hasRowid = sqlite3_prepare_v2(rs->db_->handle(), probe.constData(), -1, &s, nullptr) == SQLITE_OK;
            sqlite3_finalize(s);
        }
        if (hasRowid) {
            rs->table_ = real;
            rs->tableSql_ = sql::quoteIdentifier(real);
        } else {
            query = QStringLiteral("SELECT * FROM %1").arg(sql::quoteIdentifier(real));
        }
    }
    if (!query.isEmpty()) {
        static quint64 serial = 0;
        auto snap = std::make_shared<SnapshotTable>();
        snap->db = rs->db_;
        snap->name = QStringLiteral("tavrion_snapshot_%1").arg(++serial);
        // The query was checked above to be one statement that only reads.
        Statement copy(*rs->db_, QStringLiteral("CREATE TEMP TABLE %1 AS %2").arg(sql::quoteIdentifier(snap->name), query));
        copy.step();
        copy.reset();
        rs->kind_ = Kind::Snapshot;
        rs->table_ = snap->name;
        rs->tableSql_ = QStringLiteral("temp.") + sql::quoteIdentifier(snap->name);
        rs->snapshot_ = std::move(snap);
    }
    rs->load();
    return rs;
}

Recordset::~Recordset() = default;

void Recordset::load() {
    const QString where = where_.isEmpty() ? QString() : QStringLiteral(" WHERE (%1)").arg(where_.join(QStringLiteral(") AND (")));
    {
        Statement cols(*db_, QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tableSql_));
        for (int i = 0; i < cols.columnCount(); ++i) names_ << cols.columnName(i);
    }
    const QString order = order_.isEmpty() ? QStringLiteral("rowid") : order_ + QStringLiteral(", rowid");
    Statement keys(*db_, QStringLiteral("SELECT rowid FROM %1%2 ORDER BY %3").arg(tableSql_, where, order));
    keys.bindAll(whereParams_);
    std::vector<qint64> k;
    while (keys.step()) k.push_back(keys.columnInt64(0));
    keys.reset();
    keys_ = std::move(k);
    keysAscending_ = order_.isEmpty();
    rowStmt_ = std::make_unique<Statement>(*db_, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?1").arg(tableSql_));
    fields_ = new platform::Fields(this, names_);
    pos_ = count() ? 0 : -1;
}

std::shared_ptr<Recordset> Recordset::openRecordset() const {
    std::shared_ptr<Recordset> rs(new Recordset);
    rs->db_ = db_;
    rs->recordSource_ = recordSource_;
    rs->kind_ = kind_;
    rs->table_ = table_;
    rs->tableSql_ = tableSql_;
    rs->snapshot_ = snapshot_;
    rs->readOnly_ = readOnly_;
    rs->where_ = where_;
    rs->whereParams_ = whereParams_;
    rs->order_ = order_;
    if (!filter_.trimmed().isEmpty()) {
        const sql::Fragment f = sql::translateFilter(filter_);
        rs->where_ << f.sql;
        rs->whereParams_ << f.params;
    }
    if (!sort_.trimmed().isEmpty()) rs->order_ = sql::translateSort(sort_);
    rs->load();
    return rs;
}

Recordset* Recordset::OpenRecordset() {
    lastOpened_ = openRecordset();
    return lastOpened_.get();
}

// --- position ----------------------------------------------------------------------------------

bool Recordset::hasCurrent() const {
    return editMode_ == EditAdd || (!currentDeleted_ && pos_ >= 0 && pos_ < qint64(count()));
}

qint64 Recordset::keyAt(qint64 pos) const { return keys_[size_t(pos)]; }

qint64 Recordset::findKey(qint64 key) const {
    if (pos_ >= 0 && pos_ < qint64(keys_.size()) && keys_[size_t(pos_)] == key) return pos_;
    if (keysAscending_) {
        const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
        return it != keys_.end() && *it == key ? qint64(it - keys_.begin()) : -1;
    }
    const auto it = std::find(keys_.begin(), keys_.end(), key);
    return it == keys_.end() ? -1 : qint64(it - keys_.begin());
}

void Recordset::moveTo(qint64 pos) {
    // A move abandons a pending edit or addition, as it always has: callers save first.
    discardPending();
    pos_ = std::clamp<qint64>(pos, -1, qint64(count()));
    currentDeleted_ = false;
    cacheValid_ = false;
    emit currentChanged();
}

void Recordset::MoveFirst() { moveTo(count() ? 0 : -1); }
void Recordset::MoveLast() { moveTo(count() ? qint64(count()) - 1 : -1); }

void Recordset::MoveNext() {
    // After a delete pos_ already names the record that followed the deleted one.
    if (currentDeleted_) return moveTo(pos_);
    if (isEOF()) throw Error(ErrNoCurrentRecord);
    moveTo(pos_ + 1);
}

void Recordset::MovePrevious() {
    if (isBOF()) throw Error(ErrNoCurrentRecord);
    moveTo(pos_ - 1);
}

void Recordset::setAbsolutePosition(int position) {
    if (position < 0 || position >= RecordCount())
        throw Error(ErrInvalidArgument, QStringLiteral("Invalid argument: no record at position %1.").arg(position));
    moveTo(position);
}

static QByteArray encodeKey(qint64 key) {
    QByteArray b(8, Qt::Uninitialized);
    qToLittleEndian(key, b.data());
    return b;
}

QByteArray Recordset::Bookmark() const {
    requireCurrent();
    if (editMode_ == EditAdd) throw Error(ErrNoCurrentRecord);
    return encodeKey(keyAt(pos_));
}

void Recordset::setBookmark(const QByteArray& b) {
    const qint64 pos = b.size() == 8 ? findKey(qFromLittleEndian<qint64>(b.constData())) : -1;
    if (pos < 0) throw Error(ErrInvalidBookmark);
    moveTo(pos);
}

QByteArray Recordset::LastModified() const {
    if (!lastModified_) throw Error(ErrNoCurrentRecord, QStringLiteral("No record has been added or changed yet."));
    return encodeKey(*lastModified_);
}

// --- fields ------------------------------------------------------------------------------------

QString Recordset::fieldName(int i) const { return names_[checkIndex(i)]; }

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

int Recordset::checkIndex(int i) const {
    if (i < 0 || i >= names_.size()) throw Error(ErrNoSuchField);
    return i;
}

void Recordset::requireCurrent() const {
    if (!hasCurrent()) throw Error(ErrNoCurrentRecord);
}

const QVariantList& Recordset::currentRow() const {
    const qint64 key = keys_[size_t(pos_)];
    if (!cacheValid_ || cachedKey_ != key) {
        rowStmt_->bind(1, key);
        const bool found = rowStmt_->step();
        QVariantList row;
        if (found) {
            row.reserve(rowStmt_->columnCount());
            for (int i = 0; i < rowStmt_->columnCount(); ++i) row << rowStmt_->column(i);
        }
        rowStmt_->reset();
        // Another record set of the same table may have deleted the row meanwhile.
        if (!found) throw Error(ErrNoCurrentRecord, QStringLiteral("No current record: the record was deleted."));
        cache_ = std::move(row);
        cachedKey_ = key;
        cacheValid_ = true;
    }
    return cache_;
}

QVariant Recordset::value(int i) const {
    checkIndex(i);
    if (editMode_ != EditNone) return buffer_[i];
    requireCurrent();
    return currentRow()[i];
}

QVariant Recordset::value(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0) throw Error(ErrNoSuchField, QStringLiteral("Item not found in this collection: no field '%1'.").arg(name));
    return value(i);
}

void Recordset::setValue(int i, const QVariant& v) {
    checkIndex(i);
    if (editMode_ == EditNone) throw Error(ErrUpdateWithoutEdit);
    buffer_[i] = v;
    dirty_[size_t(i)] = true;
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    const int i = fieldIndex(name);
    if (i < 0) throw Error(ErrNoSuchField, QStringLiteral("Item not found in this collection: no field '%1'.").arg(name));
    setValue(i, v);
}

// --- changes -----------------------------------------------------------------------------------

bool Recordset::Updatable() const {
    return kind_ == Kind::Table && !readOnly_ && !db_->readOnly();
}

void Recordset::requireUpdatable() const {
    if (Updatable()) return;
    QString why;
    if (kind_ != Kind::Table) why = QStringLiteral("the record source '%1' is a query whose records cannot be changed").arg(recordSource_);
    else if (readOnly_) why = QStringLiteral("the data control is read-only");
    else why = QStringLiteral("the database file is read-only");
    throw Error(ErrReadOnly, QStringLiteral("Cannot update: %1.").arg(why));
}

void Recordset::discardPending() {
    editMode_ = EditNone;
    buffer_.clear();
    dirty_.clear();
}

void Recordset::AddNew() {
    requireUpdatable();
    if (editMode_ != EditAdd) addReturnPos_ = pos_;
    discardPending();
    buffer_ = QVariantList(names_.size());
    dirty_.assign(size_t(names_.size()), false);
    editMode_ = EditAdd;
    emit currentChanged();
}

void Recordset::Edit() {
    requireUpdatable();
    if (editMode_ == EditAdd) {
        discardPending();
        emit currentChanged();
    }
    requireCurrent();
    cacheValid_ = false;   // edit what the file holds now
    const QVariantList row = currentRow();
    discardPending();
    buffer_ = row;
    dirty_.assign(size_t(names_.size()), false);
    editMode_ = EditInProgress;
}

void Recordset::Update() {
    if (editMode_ == EditNone) throw Error(ErrUpdateWithoutEdit);
    requireUpdatable();
    const QString t = tableSql_;
    QStringList cols;
    QVariantList vals;
    for (int i = 0; i < names_.size(); ++i)
        if (dirty_[size_t(i)]) {
            cols << sql::quoteIdentifier(names_[i]);
            vals << buffer_[i];
        }
    const sql::WriteContext context{sql::WriteContext::Save, table_};
    if (editMode_ == EditInProgress) {
        const qint64 key = keys_[size_t(pos_)];
        if (!cols.isEmpty()) {
            db_->transaction([&] {
                QStringList sets;
                for (int i = 0; i < cols.size(); ++i) sets << QStringLiteral("%1 = ?%2").arg(cols[i]).arg(i + 1);
                Statement st(*db_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3").arg(t, sets.join(QStringLiteral(", "))).arg(cols.size() + 1));
                st.bindAll(vals);
                st.bind(int(cols.size()) + 1, key);
                st.step(context);
                if (sqlite3_changes(db_->handle()) == 0)
                    throw Error(ErrNoCurrentRecord, QStringLiteral("No current record: the record was deleted."));
            });
        }
        lastModified_ = key;
        discardPending();
        cacheValid_ = false;
    } else {
        qint64 newKey = 0;
        db_->transaction([&] {
            QString text;
            if (cols.isEmpty()) {
                text = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(t);
            } else {
                QStringList marks;
                for (int i = 0; i < cols.size(); ++i) marks << QStringLiteral("?%1").arg(i + 1);
                text = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(t, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            }
            Statement st(*db_, text);
            st.bindAll(vals);
            st.step(context);
            newKey = sqlite3_last_insert_rowid(db_->handle());
        });
        // Added records join the end of the set, whatever its order.
        const qint64 oldCount = qint64(keys_.size());
        if (keysAscending_ && !keys_.empty() && newKey < keys_.back()) keysAscending_ = false;
        keys_.push_back(newKey);
        lastModified_ = newKey;
        discardPending();
        // The record that was current before AddNew is current again.
        pos_ = addReturnPos_ >= oldCount ? qint64(keys_.size()) : addReturnPos_;
        cacheValid_ = false;
    }
    emit currentChanged();
}

void Recordset::CancelUpdate(int) {
    // Even with nothing pending, what the form shows goes back to the stored record, so that
    // text typed after a save is discarded too.
    discardPending();
    emit currentChanged();
}

void Recordset::Delete() {
    requireUpdatable();
    if (editMode_ == EditAdd) throw Error(ErrNoCurrentRecord);
    requireCurrent();
    const qint64 key = keys_[size_t(pos_)];
    db_->transaction([&] {
        Statement st(*db_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(tableSql_));
        st.bind(1, key);
        st.step(sql::WriteContext{sql::WriteContext::Delete, table_, key});
    });
    discardPending();
    keys_.erase(keys_.begin() + pos_);
    currentDeleted_ = true;
    cacheValid_ = false;
    emit currentChanged();
}

}  // namespace platform
