#include "platform/data/sqlite_engine.h"

#include "platform/data/sql_text.h"

#include <QCoreApplication>
#include <algorithm>
#include <limits>
#include <sqlite3.h>

namespace platform::sql {

namespace {

// Names are quoted once, here, and joined by concatenation: a name can never change the
// meaning of a statement, whatever it holds (quotes, "%1", brackets).
QString q(const QString& name) { return quoteIdentifier(name); }

// --- what a table says of itself ---------------------------------------------------------------

int indexOfName(const QStringList& names, const QString& name) {
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

struct TableInfo {
    QStringList columns;    // in the table's order, as SELECT * shows them
    QStringList declared;   // their declared types
    QStringList key;        // the primary key's columns, in the key's order
    QString rowNumber;      // a name that reaches the engine's row number, if any does
    bool keyIsRowNumber = false;   // an INTEGER PRIMARY KEY, which is the row number itself
};

TableInfo describeTable(Database& db, const QString& table) {
    TableInfo info;
    QStringList every;   // hidden columns too: they shadow the row number's names as well
    std::vector<std::pair<int, QString>> key;
    {
        Statement st(db, QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?1, 'main')"));
        st.bind(1, table);
        while (st.step()) {
            const QString name = st.column(0).toString();
            every << name;
            if (st.column(3).toInt() == 1) continue;   // a virtual table's hidden column
            info.columns << name;
            info.declared << st.column(1).toString();
            if (const int pk = st.column(2).toInt(); pk > 0) key.emplace_back(pk, name);
        }
        st.reset();
    }
    std::sort(key.begin(), key.end());
    for (const auto& k : key) info.key << k.second;
    for (const char* candidate : {"rowid", "_rowid_", "oid"}) {
        const QString name = QLatin1String(candidate);
        if (every.contains(name, Qt::CaseInsensitive)) continue;
        // Tables made WITHOUT ROWID have none.
        sqlite3_stmt* probe = nullptr;
        const QByteArray text = (QStringLiteral("SELECT ") + q(name) + QStringLiteral(" FROM ") + q(table)).toUtf8();
        const bool ok = sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &probe, nullptr) == SQLITE_OK;
        sqlite3_finalize(probe);
        if (ok) info.rowNumber = name;
        break;
    }
    // Only a one-column key declared exactly INTEGER is the row number, and then it has no index
    // of its own (a key declared INTEGER PRIMARY KEY DESC, say, gets one and is not).
    if (info.key.size() == 1 && !info.rowNumber.isEmpty() &&
        info.declared[indexOfName(info.columns, info.key[0])].trimmed().compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0) {
        Statement st(db, QStringLiteral("SELECT count(*) FROM pragma_index_list(?1, 'main') WHERE origin = 'pk'"));
        st.bind(1, table);
        info.keyIsRowNumber = st.step() && st.columnInt64(0) == 0;
        st.reset();
    }
    return info;
}

}  // namespace

// The engine's affinity rules, in their order; of the numeric rest, Booleans and dates are
// kept as TRUE and the engine's date functions read them.
FieldType fileFieldType(const QString& declared) {
    const QString d = declared.toUpper();
    if (d.contains(QLatin1String("INT"))) return FieldType::Integer;
    if (d.contains(QLatin1String("CHAR")) || d.contains(QLatin1String("CLOB")) || d.contains(QLatin1String("TEXT"))) return FieldType::Text;
    if (d.contains(QLatin1String("BLOB")) || d.trimmed().isEmpty()) return FieldType::Any;
    if (d.contains(QLatin1String("REAL")) || d.contains(QLatin1String("FLOA")) || d.contains(QLatin1String("DOUB"))) return FieldType::Real;
    int end = 0;
    while (end < d.size() && d[end].isLetter()) ++end;
    const QString word = d.left(end);
    if (word == u"BOOLEAN" || word == u"BOOL" || word == u"BIT" || word == u"YESNO" || word == u"LOGICAL") return FieldType::Boolean;
    if (word == u"DATETIME" || word == u"TIMESTAMP") return FieldType::DateTime;
    if (word == u"DATE") return FieldType::Date;
    if (word == u"TIME") return FieldType::Time;
    return FieldType::Numeric;
}

namespace {
// The copy of a query's result that snapshot sets run over, made row by row in the query's
// order and numbered from 1; dropped with the last of them.
struct SnapshotTable {
    std::shared_ptr<Database> db;
    QString name;
    // While the copy is being made: the query still being read, and the insert into the copy.
    std::unique_ptr<Statement> query, insert;
    qint64 rows = 0;
    qint64 limit = 0;
    std::optional<Error> failed;   // what stopped the copy; the sets over it are empty

    bool copying() const { return query != nullptr; }
    // Copies until `until` rows are there (all when < 0) or the query ends; throws what stops it.
    void copyUntil(qint64 until) {
        if (failed) throw *failed;
        if (!query) return;
        sqlite3_stmt* q = query->handle();
        sqlite3_stmt* ins = insert->handle();
        const int columns = query->columnCount();
        // In one transaction of the temporary storage for each part copied.
        const bool own = sqlite3_get_autocommit(db->handle());
        try {
            if (own) db->exec(QStringLiteral("BEGIN"));
            while (until < 0 || rows < until) {
                if (!query->step(QStringLiteral("copying the record source"))) {
                    query.reset();
                    insert.reset();
                    db->removePendingRead(this);
                    break;
                }
                if (rows == limit) throw tooManyRecords(limit);
                sqlite3_bind_int64(ins, 1, ++rows);
                for (int c = 0; c < columns; ++c) sqlite3_bind_value(ins, c + 2, sqlite3_column_value(q, c));
                const int rc = sqlite3_step(ins);
                sqlite3_reset(ins);
                if (rc != SQLITE_DONE) throw db->lastError(rc, QStringLiteral("copying the record source"));
            }
            if (own) db->exec(QStringLiteral("COMMIT"));
        } catch (const Error& e) {
            if (own && !sqlite3_get_autocommit(db->handle())) sqlite3_exec(db->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            failed = e;
            query.reset();
            insert.reset();
            db->removePendingRead(this);
            throw;
        }
    }
    ~SnapshotTable() {
        query.reset();
        insert.reset();
        db->removePendingRead(this);
        try {
            db->exec(QStringLiteral("DROP TABLE IF EXISTS temp.") + q(name));
        } catch (const Error&) {
            // The connection closes soon after and takes its temporary tables with it.
        }
    }
};

// What the sets opened from one record source share: where their rows are, how a row is
// identified, and the text of the statements that read and identify it.
struct SqliteSource final : EngineSource {
    explicit SqliteSource(std::shared_ptr<Database> d) : db(std::move(d)) {}

    std::shared_ptr<Database> db;
    QString tableSql;               // the table's name, or the copy's, quoted (and qualified) for SQL
    TableInfo info;
    bool rowNumber = false;         // the identity is the engine's row number
    std::shared_ptr<SnapshotTable> snapshot;
    // SQL text over one table: the user's text and where its columns end.
    QString userQuery;
    int fromAt = -1;
    // Made by finish().
    QString query;                  // the user's query with the identity after its columns
    QStringList identityAliases;    // their names in that query's result
    QString identityList;           // the identity columns, quoted
    QString identityMatch;          // the condition that picks one row by identity
    QString naturalOrder;           // the table's own order: its row number, else its key
    // The one integer column that order follows, where there is one (the row number, or the
    // copy's key): a set in that order is read in chunks, each after the last number read.
    QString orderNumber;
    QString rowSql;                 // a row's columns by identity

    // A table or saved query by name; false when the rows of `table` must be copied.
    bool fromName(Database& d, const QString& name);
    // SQL text; false when the rows must be copied.
    bool fromQuery(Database& d, const QString& query);
    // The rows of a query that cannot be kept by identity, to be copied in its order as the
    // first set over them reads them.
    void copyOf(const QString& query);
    // Identifies rows by the primary key, or by the row number when asked or when there is no key.
    void finish(bool byRowNumber);
    // Whether the table holds rows whose key has an empty (NULL) part.
    bool hasEmptyKeys(Database& d) const;
    // Back to a source that describes nothing, over the same connection.
    void reset() { *this = SqliteSource(db); }
    QString keysetSql(const QStringList& where, const QString& order) const;

    Fragment filter(const QString& text, int) const override { return translateFilter(text); }
    QString order(const QString& sort) const override { return translateSort(sort); }
    std::unique_ptr<KeyStream> keys(const QStringList& where, const QVariantList& params, const QString& order) override;
    std::unique_ptr<RowReader> rows() override;
    std::vector<Identity> update(const Identity& id, const std::vector<int>& written, const QVariantList& values,
                                 const QVariantList& read) override;
    std::vector<Identity> insert(const std::vector<int>& written, const QVariantList& values) override;
    qint64 remove(const Identity& id, const QVariantList& read, std::optional<qint64> key) override;
    // Runs a write whose RETURNING lists the identity: the identities of the rows it wrote.
    std::vector<Identity> returnedIdentities(Statement& st);
};

// A table or saved query of the database by name regardless of case: its real name and type.
QString findTable(Database& d, const QString& name, QString& type) {
    Statement find(d, QStringLiteral("SELECT type, name FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE "
                                     "AND type IN ('table', 'view')"));
    find.bind(1, name);
    QString real;
    if (find.step()) {
        type = find.column(0).toString();
        real = find.column(1).toString();
    }
    find.reset();
    return real;
}

QString noIdentity(const QString& table) {
    return QCoreApplication::translate("platform::Recordset",
        "the table '%1' has no primary key, and its own columns named rowid, _rowid_ and oid hide the engine's row "
        "number, so a record cannot be told apart from the others").arg(table);
}

bool SqliteSource::fromName(Database& d, const QString& name) {
    QString type;
    const QString real = findTable(d, name, type);
    if (real.isEmpty()) throw Error(ErrNoSuchTable, QCoreApplication::translate("platform::Recordset", "The database has no table or query named '%1'.").arg(name));
    table = real;
    if (type != u"table") {
        whyReadOnly = QCoreApplication::translate("platform::Recordset", "the record source '%1' is a saved query, whose records cannot be changed").arg(real);
        return false;
    }
    info = describeTable(d, real);
    if (info.key.isEmpty() && info.rowNumber.isEmpty()) {
        whyReadOnly = noIdentity(real);
        return false;
    }
    tableSql = q(real);
    Statement cols(d, QStringLiteral("SELECT * FROM ") + tableSql + QStringLiteral(" LIMIT 0"));
    for (int i = 0; i < cols.columnCount(); ++i) fields << cols.columnName(i);
    columns = fields;
    return true;
}

bool SqliteSource::fromQuery(Database& d, const QString& text) {
    Statement probe(d, text);
    if (probe.hadTail()) throw Error(ErrSyntax, QCoreApplication::translate("platform::Recordset", "The record source must be a single query."));
    if (!probe.readOnly() || probe.columnCount() == 0)
        throw Error(ErrSyntax, QCoreApplication::translate("platform::Recordset", "The record source must be a query that returns records."));
    auto readOnly = [&](const QString& why) {
        whyReadOnly = QCoreApplication::translate("platform::Recordset", "the record source is a query whose records cannot be changed: it %1").arg(why);
        return false;
    };
    QString why;
    const auto one = oneTable(text, why);
    if (!one) return readOnly(why);
    QString type;
    const QString real = findTable(d, one->table, type);
    if (real.isEmpty()) return readOnly(QCoreApplication::translate("platform::Recordset", "reads no table of the database"));
    if (type != u"table") return readOnly(QCoreApplication::translate("platform::Recordset", "reads the saved query '%1'").arg(real));
    info = describeTable(d, real);
    // Every column must be a column of that table, shown as it is stored.
    QStringList origins;
    for (int i = 0; i < probe.columnCount(); ++i) {
        const char* base = sqlite3_column_database_name(probe.handle(), i);
        const char* from = sqlite3_column_table_name(probe.handle(), i);
        const char* origin = sqlite3_column_origin_name(probe.handle(), i);
        const int at = origin ? indexOfName(info.columns, QString::fromUtf8(origin)) : -1;
        if (!base || !from || qstrcmp(base, "main") != 0 || real.compare(QString::fromUtf8(from), Qt::CaseInsensitive) != 0 || at < 0)
            return readOnly(QCoreApplication::translate("platform::Recordset", "computes its field '%1' instead of showing a column of the table").arg(probe.columnName(i)));
        origins << info.columns[at];   // a column shown twice is written as the last one set
    }
    if (info.key.isEmpty() && info.rowNumber.isEmpty()) {
        whyReadOnly = noIdentity(real);
        return false;
    }
    table = real;
    tableSql = q(real);
    for (int i = 0; i < probe.columnCount(); ++i) fields << probe.columnName(i);
    columns = origins;
    userQuery = text;
    fromAt = one->fromAt;
    // The query with the identity after its columns must be one the engine takes as it took
    // the user's; any doubt leaves the set read-only rather than failing it.
    finish(false);
    try {
        Statement check(d, query);
        if (check.hadTail() || check.columnCount() != probe.columnCount() + identity.size()) throw Error(ErrSyntax);
    } catch (const Error&) {
        reset();
        return readOnly(QCoreApplication::translate("platform::Recordset", "has a form this record set cannot change"));
    }
    return true;
}

void SqliteSource::copyOf(const QString& text) {
    // The copy gets a key of its own, named apart from the query's columns, in the query's order.
    static quint64 serial = 0;
    Database& d = *db;
    auto snap = std::make_shared<SnapshotTable>();
    snap->db = db;
    snap->name = QStringLiteral("tavrion_snapshot_") + QString::number(++serial);
    const QString t = QStringLiteral("temp.") + q(snap->name);
    auto run = [&](const QString& sqlText) {
        Statement st(d, sqlText);
        if (st.hadTail()) throw Error(ErrSyntax, QCoreApplication::translate("platform::Recordset", "The record source must be a single query."));
        st.step();
        st.reset();
    };
    // The line breaks end a comment that the query may close with.
    run(QStringLiteral("CREATE TEMP TABLE ") + q(snap->name) + QStringLiteral(" AS SELECT * FROM (") + text + QStringLiteral("\n) LIMIT 0"));
    QStringList names;
    {
        Statement st(d, QStringLiteral("SELECT name FROM pragma_table_info(?1, 'temp')"));
        st.bind(1, snap->name);
        while (st.step()) names << st.column(0).toString();
        st.reset();
    }
    QString key = QStringLiteral("tavrion_row");
    while (names.contains(key, Qt::CaseInsensitive)) key += u'_';
    run(QStringLiteral("DROP TABLE ") + t);
    run(QStringLiteral("CREATE TEMP TABLE ") + q(snap->name) + QStringLiteral(" (") + q(key) + QStringLiteral(" INTEGER PRIMARY KEY") +
        (names.isEmpty() ? QString() : QStringLiteral(", ") + quotedList(names)) + u')');
    // Copied row by row as the sets over it read it, so that a query that never ends is stopped
    // at the bound, or by Esc, and a long one shows its first records at once.
    QString marks = QStringLiteral("?");
    for (qsizetype i = 0; i < names.size(); ++i) marks += QStringLiteral(", ?");
    snap->insert = std::make_unique<Statement>(d, QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") + q(key) +
                                                      (names.isEmpty() ? QString() : QStringLiteral(", ") + quotedList(names)) +
                                                      QStringLiteral(") VALUES (") + marks + u')');
    snap->query = std::make_unique<Statement>(d, QStringLiteral("SELECT * FROM (") + text + QStringLiteral("\n)"));
    snap->limit = maxCopiedRecords();
    // A write on the connection first finishes the copy, as it finishes a set's keyset.
    SnapshotTable* raw = snap.get();
    d.addPendingRead(raw, [raw] {
        try {
            raw->copyUntil(-1);
        } catch (const Error&) {
            // Kept in `failed`: the sets over the copy tell it.
        }
    });
    copy = true;
    table = snap->name;
    tableSql = t;
    fields = names;
    columns = names;
    identity = {key};
    integral = true;
    snapshot = std::move(snap);
}

void SqliteSource::finish(bool byRowNumber) {
    context = QCoreApplication::translate("platform::Recordset", "table '%1'").arg(table);
    if (!copy) {
        rowNumber = byRowNumber || info.key.isEmpty();
        identity = rowNumber ? QStringList{info.rowNumber} : info.key;
        integral = rowNumber || info.keyIsRowNumber;
        // The whole row is read even where the set shows only some fields, and a save compares
        // every column: a key (or a row number, which VACUUM renumbers) may now name another row.
        // Where the table numbers its rows apart from its key, that number tells a row deleted and
        // replaced under the same key from the one that was read.
        columns = columns.mid(0, fields.size());
        for (const QString& c : info.columns)
            if (!columns.contains(c, Qt::CaseInsensitive)) columns << c;
        rowIdColumn = -1;
        if (!rowNumber && !info.keyIsRowNumber && !info.rowNumber.isEmpty()) {
            rowIdColumn = int(columns.size());
            columns << info.rowNumber;
        }
        types.clear();
        for (int i = 0; i < fields.size(); ++i) {
            const int at = indexOfName(info.columns, columns[i]);
            types.push_back(at < 0 ? FieldType::Any : fileFieldType(info.declared[at]));
        }
    }
    types.resize(size_t(fields.size()), FieldType::Any);
    identityList = quotedList(identity);
    // Rows come in the order they were added, as they always have, where the table numbers them.
    orderNumber = !copy ? info.rowNumber : identity.value(0);
    naturalOrder = orderNumber.isEmpty() ? identityList : q(orderNumber);
    identityMatch.clear();
    for (const QString& c : identity) {
        if (!identityMatch.isEmpty()) identityMatch += QStringLiteral(" AND ");
        identityMatch += q(c) + QStringLiteral(" IS ?");
    }
    rowSql = QStringLiteral("SELECT ") + quotedList(columns) + QStringLiteral(" FROM ") + tableSql + QStringLiteral(" WHERE ") + identityMatch;
    query.clear();
    identityAliases.clear();
    if (!userQuery.isEmpty()) {
        QString extra;
        for (int i = 0; i < identity.size(); ++i) {
            QString alias = QStringLiteral("tavrion_identity_") + QString::number(i + 1);
            while (fields.contains(alias, Qt::CaseInsensitive)) alias += u'_';
            identityAliases << alias;
            extra += QStringLiteral(", ") + q(identity[i]) + QStringLiteral(" AS ") + q(alias);
        }
        query = userQuery.left(fromAt) + extra + u' ' + userQuery.mid(fromAt);
    }
}

bool SqliteSource::hasEmptyKeys(Database& d) const {
    QString any;
    for (const QString& k : info.key) any += (any.isEmpty() ? QString() : QStringLiteral(" OR ")) + q(k) + QStringLiteral(" IS NULL");
    Statement st(d, QStringLiteral("SELECT 1 FROM ") + tableSql + QStringLiteral(" WHERE ") + any + QStringLiteral(" LIMIT 1"));
    const bool found = st.step();
    st.reset();
    return found;
}


QString SqliteSource::keysetSql(const QStringList& where, const QString& order) const {
    const QString w = where.isEmpty() ? QString() : QStringLiteral(" WHERE (") + where.join(QStringLiteral(") AND (")) + u')';
    if (userQuery.isEmpty())
        return QStringLiteral("SELECT ") + identityList + QStringLiteral(" FROM ") + tableSql + w + QStringLiteral(" ORDER BY ") +
               (order.isEmpty() ? QString() : order + QStringLiteral(", ")) + naturalOrder;
    if (where.isEmpty() && order.isEmpty()) return query;   // the query's own order
    return QStringLiteral("SELECT ") + quotedList(identityAliases) + QStringLiteral(" FROM (") + query + QStringLiteral("\n)") + w +
           (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order);
}

// An identity of a statement's row, from its column `first` on. Each call into the engine
// costs: a row number needs only one.
void appendIdentity(const SqliteSource& s, const Statement& st, int first, KeySink& sink) {
    sqlite3_stmt* h = st.handle();
    const qsizetype n = s.identity.size();
    if (s.integral || (n == 1 && sqlite3_column_type(h, first) == SQLITE_INTEGER)) {
        sink.appendInt(sqlite3_column_int64(h, first));
        return;
    }
    Identity id;
    for (int c = 0; c < n; ++c) id << st.column(first + c);
    sink.append(id);
}

// A keyset in an order that the engine has to make whole anyway: read at once.
class WholeKeys final : public KeyStream {
public:
    WholeKeys(std::shared_ptr<SqliteSource> s, QString sql, QVariantList params)
        : s_(std::move(s)), sql_(std::move(sql)), params_(std::move(params)) {}
    bool read(qint64, KeySink& sink) override {
        Statement keys(*s_->db, sql_);
        keys.bindAll(params_);
        const int first = keys.columnCount() - int(s_->identity.size());
        while (keys.step(s_->context)) appendIdentity(*s_, keys, first, sink);
        keys.reset();
        return true;
    }

private:
    std::shared_ptr<SqliteSource> s_;
    QString sql_;
    QVariantList params_;
};

class NoKeys final : public KeyStream {
public:
    bool read(qint64, KeySink&) override { return true; }
};

// A set in its table's own order, read in chunks, each a short statement that starts after the
// last row number read, up to the last there was as the set opened, so that no read
// transaction stays open between them.
class ChunkKeys final : public KeyStream {
public:
    ChunkKeys(std::shared_ptr<SqliteSource> s, std::unique_ptr<Statement> chunk, QVariantList params, bool filtered,
              bool numberIsIdentity, qint64 upTo)
        : s_(std::move(s)), chunk_(std::move(chunk)), params_(std::move(params)), filtered_(filtered),
          numberIsIdentity_(numberIsIdentity), upTo_(upTo) {}

    bool read(qint64 rows, KeySink& sink) override {
        Statement& st = *chunk_;
        const int n = int(s_->identity.size());
        const qint64 target = rows < 0 ? -1 : sink.size() + rows;
        while (target < 0 || sink.size() < target) {
            constexpr qint64 kLargest = qint64(1) << 20;
            const qint64 want = target < 0 ? kLargest : std::min(target - sink.size(), kLargest);
            st.bindAll(params_);
            const int b = int(params_.size()) + 1;
            st.bind(b, QVariant(qlonglong(after_)));
            st.bind(b + 1, QVariant(qlonglong(want)));
            const int numberAt = numberIsIdentity_ ? 0 : n;
            qint64 got = 0;
            bool past = false;
            while (st.step(s_->context)) {
                const qint64 number = st.columnInt64(numberAt);
                // Records added since the set opened are not among its records.
                if (number > upTo_) {
                    past = true;
                    break;
                }
                appendIdentity(*s_, st, 0, sink);
                after_ = number;
                ++got;
            }
            st.reset();
            if (past || got < want) return true;
        }
        return false;
    }

    // The whole table as far as the set reads it: counted in one statement, without reading the
    // keyset.
    std::optional<qint64> count() override {
        if (filtered_) return std::nullopt;
        try {
            const QString n = q(s_->orderNumber);
            Statement st(*s_->db, QStringLiteral("SELECT (SELECT count(*) FROM ") + s_->tableSql + QStringLiteral(") - (SELECT count(*) FROM ") +
                                      s_->tableSql + QStringLiteral(" WHERE ") + n + QStringLiteral(" > ?)"));
            st.bind(1, QVariant(qlonglong(upTo_)));
            std::optional<qint64> total;
            if (st.step(s_->context)) total = st.columnInt64(0);
            st.reset();
            return total;
        } catch (const Error&) {
            return std::nullopt;   // read to the end instead
        }
    }

private:
    std::shared_ptr<SqliteSource> s_;
    std::unique_ptr<Statement> chunk_;   // the identities after `after_`, reset after each chunk
    QVariantList params_;
    bool filtered_;
    bool numberIsIdentity_;              // else the number is the column after the identity's
    qint64 upTo_;
    qint64 after_ = std::numeric_limits<qint64>::min();
};

// The sets over a copy with no filter or order of their own take its rows as it is made.
class CopyKeys final : public KeyStream {
public:
    explicit CopyKeys(std::shared_ptr<SqliteSource> s) : s_(std::move(s)) {}
    bool read(qint64 rows, KeySink& sink) override {
        SnapshotTable& snap = *s_->snapshot;
        const qint64 target = rows < 0 ? -1 : sink.size() + rows;
        snap.copyUntil(target);
        while (sink.size() < snap.rows && (target < 0 || sink.size() < target)) sink.appendInt(sink.size() + 1);
        return !snap.copying() && sink.size() == snap.rows;
    }

private:
    std::shared_ptr<SqliteSource> s_;
};

std::unique_ptr<KeyStream> SqliteSource::keys(const QStringList& where, const QVariantList& params, const QString& order) {
    auto self = std::static_pointer_cast<SqliteSource>(shared_from_this());
    if (snapshot && where.isEmpty() && order.isEmpty()) return std::make_unique<CopyKeys>(self);
    if (snapshot) snapshot->copyUntil(-1);
    if (userQuery.isEmpty() && order.isEmpty() && !orderNumber.isEmpty()) {
        Statement last(*db, QStringLiteral("SELECT max(") + q(orderNumber) + QStringLiteral(") FROM ") + tableSql);
        last.step(context);
        const qint64 upTo = last.columnInt64(0);
        const bool empty = last.column(0).isNull();
        last.reset();
        if (empty) return std::make_unique<NoKeys>();
        // The identity is the number itself, or the number comes after it. The last number is
        // looked at here rather than in the statement, where it would cost the engine a
        // comparison a row.
        const QString w = where.isEmpty() ? QString() : QStringLiteral("(") + where.join(QStringLiteral(") AND (")) + QStringLiteral(") AND ");
        const QString n = q(orderNumber);
        const bool numberIsIdentity = identity.size() == 1 && (rowNumber || info.keyIsRowNumber || copy);
        auto chunk = std::make_unique<Statement>(*db, QStringLiteral("SELECT ") + identityList +
            (numberIsIdentity ? QString() : QStringLiteral(", ") + n) + QStringLiteral(" FROM ") + tableSql +
            QStringLiteral(" WHERE ") + w + n + QStringLiteral(" > ? ORDER BY ") + n + QStringLiteral(" LIMIT ?"));
        return std::make_unique<ChunkKeys>(self, std::move(chunk), params, !where.isEmpty(), numberIsIdentity, upTo);
    }
    return std::make_unique<WholeKeys>(self, keysetSql(where, order), params);
}

// A row by identity through one statement kept prepared.
class SqliteRows final : public RowReader {
public:
    SqliteRows(std::shared_ptr<SqliteSource> s) : s_(std::move(s)), st_(*s_->db, s_->rowSql) {}
    bool read(const Identity& id, QVariantList& row) override {
        st_.bindAll(id);
        return fetch(row);
    }
    bool read(qint64 key, QVariantList& row) override {
        st_.bind(1, QVariant(qlonglong(key)));
        return fetch(row);
    }
    void readMany(const std::vector<Identity>& ids, std::vector<QVariantList>& rows) override {
        // The rows are read inside one read transaction, so that the file's lock is taken once
        // for them all rather than once a row (unless a transaction is open already).
        sqlite3* h = s_->db->handle();
        const bool own = sqlite3_get_autocommit(h) && sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        struct End {
            sqlite3* h;
            bool own;
            ~End() {
                if (own) sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);   // nothing was written
            }
        } endRead{h, own};
        rows.reserve(rows.size() + ids.size());
        for (const Identity& id : ids) {
            QVariantList row;
            if (id.size() == 1 && id[0].typeId() == QMetaType::LongLong) read(id[0].toLongLong(), row);
            else read(id, row);
            rows.push_back(std::move(row));
        }
    }

private:
    bool fetch(QVariantList& row) {
        const bool found = st_.step(s_->context);
        row.clear();
        if (found) {
            const int n = st_.columnCount();
            row.reserve(n);
            for (int i = 0; i < n; ++i) row << st_.column(i);
        }
        st_.reset();
        return found;
    }
    std::shared_ptr<SqliteSource> s_;
    Statement st_;
};

std::unique_ptr<RowReader> SqliteSource::rows() {
    return std::make_unique<SqliteRows>(std::static_pointer_cast<SqliteSource>(shared_from_this()));
}

std::vector<Identity> SqliteSource::update(const Identity& id, const std::vector<int>& written, const QVariantList& values,
                                           const QVariantList& read) {
    // Written only where the record is still, column by column and byte for byte, what was
    // read; only the fields the user changed are written.
    QString text = QStringLiteral("UPDATE ") + tableSql + QStringLiteral(" SET ");
    for (size_t k = 0; k < written.size(); ++k)
        text += (k ? QStringLiteral(", ") : QString()) + q(columns[written[k]]) + QStringLiteral(" = ?");
    text += QStringLiteral(" WHERE ") + identityMatch;
    for (const QString& c : columns) text += QStringLiteral(" AND ") + q(c) + QStringLiteral(" IS ? COLLATE BINARY");
    text += QStringLiteral(" RETURNING ") + identityList;
    Statement st(*db, text);
    int b = 1;
    for (int i : written) st.bind(b++, values[i]);
    for (const QVariant& v : id) st.bind(b++, v);
    for (const QVariant& v : read) st.bind(b++, v);
    return returnedIdentities(st);
}

std::vector<Identity> SqliteSource::returnedIdentities(Statement& st) {
    const WriteContext context{WriteContext::Save, table};
    std::vector<Identity> out;
    while (st.step(context)) {
        Identity newId;
        for (int c = 0; c < identity.size(); ++c) newId << st.column(c);
        out.push_back(std::move(newId));
    }
    st.reset();
    return out;
}

std::vector<Identity> SqliteSource::insert(const std::vector<int>& written, const QVariantList& values) {
    QString text = QStringLiteral("INSERT INTO ") + tableSql;
    if (written.empty()) {
        text += QStringLiteral(" DEFAULT VALUES");
    } else {
        QString cols, marks;
        for (size_t k = 0; k < written.size(); ++k) {
            cols += (k ? QStringLiteral(", ") : QString()) + q(columns[written[k]]);
            marks += k ? QStringLiteral(", ?") : QStringLiteral("?");
        }
        text += QStringLiteral(" (") + cols + QStringLiteral(") VALUES (") + marks + u')';
    }
    text += QStringLiteral(" RETURNING ") + identityList;
    Statement st(*db, text);
    int b = 1;
    for (int i : written) st.bind(b++, values[i]);
    return returnedIdentities(st);
}

qint64 SqliteSource::remove(const Identity& id, const QVariantList& read, std::optional<qint64> key) {
    // Deleted only while the record is still, byte for byte, as it was read.
    QString text = QStringLiteral("DELETE FROM ") + tableSql + QStringLiteral(" WHERE ") + identityMatch;
    for (const QString& c : columns) text += QStringLiteral(" AND ") + q(c) + QStringLiteral(" IS ? COLLATE BINARY");
    Statement st(*db, text);
    st.bindAll(id);
    st.bindAll(read, int(id.size()) + 1);
    // The row number lets a refusal name only the tables whose records refer to this one.
    const bool byRowNumber = (rowNumber || info.keyIsRowNumber) && key.has_value();
    st.step(WriteContext{WriteContext::Delete, table, byRowNumber ? *key : 0});
    st.reset();
    return sqlite3_changes(db->handle());
}

class FileTimeLimit final : public Engine::TimeLimit {
public:
    FileTimeLimit(Database& db, int ms) : limit_(db, ms) {}
    bool timedOut() const override { return limit_.timedOut(); }

private:
    Database::TimeLimit limit_;
};

}  // namespace

SqliteEngine::SqliteEngine(std::shared_ptr<Database> db) : db_(std::move(db)) {}

QString SqliteEngine::whyReadOnly() const {
    return QCoreApplication::translate("platform::Recordset", "the database file is read-only");
}

std::unique_ptr<Engine::TimeLimit> SqliteEngine::limitTime(int ms) { return std::make_unique<FileTimeLimit>(*db_, ms); }

std::shared_ptr<EngineSource> SqliteEngine::source(const QString& recordSource) {
    auto src = std::make_shared<SqliteSource>(db_);
    if (isSqlText(recordSource)) {
        QString query = recordSource.trimmed();
        while (query.endsWith(u';')) query.chop(1);
        if (!src->fromQuery(*db_, query)) src->copyOf(query);
    } else {
        const QString name = stripBrackets(recordSource);
        if (!src->fromName(*db_, name)) src->copyOf(QStringLiteral("SELECT * FROM ") + q(src->table));
    }
    src->finish(false);
    if (!src->rowNumber && !src->integral && !src->info.rowNumber.isEmpty() && src->hasEmptyKeys(*db_)) {
        // A key with empty (NULL) values, which the engine allows in old tables, tells no record
        // apart from another with the same: the row number does.
        src->finish(true);
    }
    return src;
}

}  // namespace platform::sql
