#include "platform/data/postgres/pg_engine.h"

#include "platform/data/postgres/catalog.h"
#include "platform/data/postgres/connect_string.h"
#include "platform/data/postgres/cursors.h"
#include "platform/data/postgres/pg_dialect.h"
#include "platform/data/sql_text.h"

#include <QCoreApplication>
#include <charconv>
#include <libpq-fe.h>
#include <map>

namespace platform::sql::postgres {

namespace {

QString q(const QString& name) { return quoteIdentifier(name); }

// The first screen of a set: read on the session itself, and all of a set that small.
constexpr int kScreen = 1000;
// The most keys one FETCH of a larger set brings.
constexpr int kLargestFetch = 65536;
// A page of rows read by one statement.
constexpr int kPage = 512;
// Sessions for reading keysets kept for the next sets.
constexpr size_t kIdleReaders = 2;

FieldType fieldTypeOf(unsigned oid) {
    switch (oid) {
    case OidInt2: case OidInt4: case OidInt8: case OidOid: return FieldType::Integer;
    case OidFloat4: case OidFloat8: return FieldType::Real;
    case OidNumeric: return FieldType::Numeric;
    case OidBool: return FieldType::Boolean;
    case OidDate: return FieldType::Date;
    case OidTimestamp: case OidTimestampTz: return FieldType::DateTime;
    case OidTime: return FieldType::Time;
    case OidText: case OidVarchar: case OidBpchar: case OidName: return FieldType::Text;
    default: return FieldType::Any;
    }
}

bool isIntegerOid(unsigned oid) { return oid == OidInt2 || oid == OidInt4 || oid == OidInt8; }

QString where(const QStringList& conditions) {
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE (") + conditions.join(QStringLiteral(") AND (")) + u')';
}

// A read stopped by statement_timeout is told as a read that took too long.
[[noreturn]] void rethrowRead(const Connection& c, int timeoutsBefore) {
    if (c.timeouts() != timeoutsBefore) throw readTooLong(readWaitMs());
    throw;
}

// The rows of a copy: positions 1..n of a cursor of the session, numbered from `base`.
struct Copy {
    std::unique_ptr<Snapshot> snapshot;
    qint64 base = 0;
    qint64 rows() const { return snapshot->rowCount(); }
};

std::shared_ptr<Copy> makeCopy(PgEngine& engine, const std::shared_ptr<Connection>& c, const QString& select, const QVariantList& params) {
    static qint64 serial = 0;
    const qint64 limit = maxCopiedRecords();
    auto copy = std::make_shared<Copy>();
    copy->base = ++serial << 40;
    const int timeouts = c->timeouts();
    try {
        // One record past the limit tells that there are more than it lets be kept.
        copy->snapshot = engine.reading([&] {
            return std::make_unique<Snapshot>(c, QStringLiteral("SELECT * FROM (") + select + QStringLiteral("\n) AS tavrion_copy LIMIT ") +
                                                     QString::number(limit + 1), params, readWaitMs());
        });
    } catch (const Error&) {
        rethrowRead(*c, timeouts);
    }
    if (copy->rows() > limit) throw tooManyRecords(limit);
    return copy;
}

struct PgSource;

// The keys of a set, as the server orders them.
class PgKeys final : public KeyStream {
public:
    PgKeys(std::shared_ptr<PgSource> s, QString select, QString counted, QVariantList params)
        : s_(std::move(s)), select_(std::move(select)), counted_(std::move(counted)), params_(std::move(params)) {}
    ~PgKeys() override { close(); }
    bool read(qint64 rows, KeySink& sink) override;
    std::optional<qint64> count() override;

private:
    void append(const Result& r, KeySink& sink) const;
    void close();
    std::shared_ptr<PgSource> s_;
    QString select_, counted_;   // the keys in order; the rows they come from, for counting
    QVariantList params_;
    bool started_ = false;
    bool done_ = false;
    std::shared_ptr<Connection> reader_;
    std::unique_ptr<KeysetCursor> cursor_;
};

// The identities of a copy's rows, all known as it is made.
class CopyKeys final : public KeyStream {
public:
    explicit CopyKeys(std::shared_ptr<Copy> copy) : copy_(std::move(copy)) {}
    bool read(qint64 rows, KeySink& sink) override {
        const qint64 n = copy_->rows();
        const qint64 target = rows < 0 ? n : std::min(n, sink.size() + rows);
        while (sink.size() < target) sink.appendInt(copy_->base + sink.size() + 1);
        return sink.size() == n;
    }
    std::optional<qint64> count() override { return copy_->rows(); }
    // A copy made for a set with a filter or an order of its own: its identities are its rows.
    std::unique_ptr<RowReader> ownRows() override;
    bool own = false;

private:
    std::shared_ptr<Copy> copy_;
};

struct PgSource final : EngineSource {
    enum Kind { Table, Query, Copied } kind = Table;
    std::shared_ptr<PgEngine> engine;
    TableInfo info;                  // the table whose rows the set shows (Table, Query)
    QString userQuery;               // Query: the SQL with the server's names; Copied: what is copied
    QString query;                   // Query: with the identity after its columns
    QStringList identityAliases;     // their names in that query's result
    std::vector<unsigned> fieldOids; // of each field, for the dialect's kinds
    QString rowSql;                  // a row's columns by key
    QString pageSql;                 // the rows of a page of keys, in the keys' order
    std::shared_ptr<Copy> copyOfAll; // Copied: the copy the sets with no filter or order share

    Connection& c() const { return engine->connection(); }
    Dialect dialect(int firstParameter) const;
    NameResolver fieldResolver() const;

    Fragment filter(const QString& text, int firstParameter) const override {
        return translateFilter(text, dialect(firstParameter));
    }
    QString order(const QString& sort) const override { return translateSort(sort, dialect(1)); }
    std::unique_ptr<KeyStream> keys(const QStringList& where, const QVariantList& params, const QString& order) override;
    std::unique_ptr<RowReader> rows() override;
    std::vector<Identity> update(const Identity& id, const std::vector<int>& written, const QVariantList& values,
                                 const QVariantList& read) override;
    std::vector<Identity> insert(const std::vector<int>& written, const QVariantList& values) override;
    qint64 remove(const Identity& id, const QVariantList& read, std::optional<qint64> key) override;

    void describeTable(const TableInfo& t);
    void makeStatements();
};

Dialect PgSource::dialect(int firstParameter) const {
    Dialect d;
    d.resolve = kind == Table ? info.resolver() : fieldResolver();
    d.collation = c().textCollation();
    d.firstParameter = firstParameter;
    return d;
}

// Over a query's result: its fields, regardless of letter case.
NameResolver PgSource::fieldResolver() const {
    return [fields = fields, oids = fieldOids, table = info.name](const QStringList& parts) {
        const QString& wanted = parts.back();
        if (parts.size() > 1 && parts[parts.size() - 2].compare(table, Qt::CaseInsensitive) != 0) return unresolvedName(parts);
        const auto cannotRun = [](const QString& why) {
            return Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The query cannot be run: %1").arg(why));
        };
        int found = -1;
        QStringList candidates;
        for (int i = 0; i < fields.size(); ++i) {
            if (fields[i].compare(wanted, Qt::CaseInsensitive) != 0) continue;
            if (found < 0) found = i;
            if (!candidates.contains(fields[i])) candidates << fields[i];
        }
        if (candidates.size() > 1)
            throw cannotRun(QCoreApplication::translate("platform::Postgres", "the field name '%1' fits several fields that differ only in letter case: %2")
                                .arg(wanted, candidates.join(QStringLiteral(", "))));
        if (found < 0) throw cannotRun(QCoreApplication::translate("platform::Postgres", "the record source has no field named '%1'").arg(wanted));
        return ResolvedName{q(fields[found]), kindOfType(oids[size_t(found)]), true};
    };
}

void PgSource::describeTable(const TableInfo& t) {
    info = t;
    table = t.name;
    identity = t.primaryKey;
    integral = identity.size() == 1 && isIntegerOid(t.columns[size_t(t.column(identity[0]))].type);
}

// The statements that read rows by key, once the columns are known.
void PgSource::makeStatements() {
    QStringList match, arrays, names, join, selected;
    for (int i = 0; i < identity.size(); ++i) {
        const ColumnInfo& col = info.columns[size_t(info.column(identity[i]))];
        match << q(col.name) + QStringLiteral(" = CAST($") + QString::number(i + 1) + QStringLiteral(" AS ") + col.declaredType + u')';
        arrays << QStringLiteral("CAST($") + QString::number(i + 1) + QStringLiteral(" AS ") + col.declaredType + QStringLiteral("[])");
        names << QStringLiteral("k") + QString::number(i + 1);
        join << QStringLiteral("t.") + q(col.name) + QStringLiteral(" = k.k") + QString::number(i + 1);
    }
    for (const QString& c : columns) selected << QStringLiteral("t.") + q(c);
    rowSql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + info.sql() +
             QStringLiteral(" AS t WHERE ") + match.join(QStringLiteral(" AND "));
    // Each row with its key's place in the page, so that a key with no row is told.
    pageSql = QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(", k.tavrion_place FROM ") + info.sql() +
              QStringLiteral(" AS t JOIN unnest(") + arrays.join(QStringLiteral(", ")) + QStringLiteral(") WITH ORDINALITY AS k(") +
              names.join(QStringLiteral(", ")) + QStringLiteral(", tavrion_place) ON ") + join.join(QStringLiteral(" AND ")) +
              QStringLiteral(" ORDER BY k.tavrion_place");
}

// --- keys --------------------------------------------------------------------------------------

void PgKeys::append(const Result& r, KeySink& sink) const {
    const int n = r.rows();
    pg_result* h = r.handle();
    if (s_->integral) {
        for (int i = 0; i < n; ++i) {
            const char* text = PQgetvalue(h, i, 0);
            qint64 k = 0;
            std::from_chars(text, text + PQgetlength(h, i, 0), k);
            sink.appendInt(k);
        }
        return;
    }
    const int width = r.columns();
    for (int i = 0; i < n; ++i) {
        Identity id;
        for (int c = 0; c < width; ++c) id << r.value(i, c);
        sink.append(id);
    }
}

bool PgKeys::read(qint64 rows, KeySink& sink) {
    if (done_) return true;
    PgEngine& engine = *s_->engine;
    if (!started_) {
        started_ = true;
        Connection& c = s_->c();
        const int timeouts = c.timeouts();
        try {
            // A set of a screen or less, or one wanted whole, in one statement on the session.
            const bool whole = rows < 0;
            const qint64 probe = whole ? -1 : std::max<qint64>(rows, kScreen);
            const Result r = engine.reading([&] {
                return c.execPrepared(whole ? select_ : select_ + QStringLiteral(" LIMIT ") + QString::number(probe + 1), params_);
            });
            if (whole || r.rows() <= probe) {
                append(r, sink);
                done_ = true;
                return true;
            }
        } catch (const Error&) {
            rethrowRead(c, timeouts);
        }
        // A larger set: its keys from a cursor on a session of their own, in steps.
        reader_ = engine.borrowReader();
        const int readerTimeouts = reader_->timeouts();
        try {
            try {
                cursor_ = std::make_unique<KeysetCursor>(reader_, select_, params_, readWaitMs());
            } catch (const Error& e) {
                // A session kept from before may have been lost meanwhile: once more on a new one.
                if (e.number() != ErrServerUnreachable) throw;
                cursor_ = std::make_unique<KeysetCursor>(reader_, select_, params_, readWaitMs());
            }
        } catch (const Error&) {
            rethrowRead(*reader_, readerTimeouts);
        }
    }
    const qint64 target = rows < 0 ? -1 : sink.size() + rows;
    const int timeouts = reader_->timeouts();
    try {
        while (target < 0 || sink.size() < target) {
            const int want = int(target < 0 ? kLargestFetch : std::min<qint64>(target - sink.size(), kLargestFetch));
            const Result r = cursor_->fetch(want);
            append(r, sink);
            if (cursor_->done()) {
                close();
                return true;
            }
        }
    } catch (const Error&) {
        close();
        rethrowRead(*reader_, timeouts);
    }
    return false;
}

std::optional<qint64> PgKeys::count() {
    if (!cursor_ || cursor_->done()) return std::nullopt;
    try {
        const Result r = cursor_->exec(QStringLiteral("SELECT count(*) FROM (") + counted_ + QStringLiteral("\n) AS tavrion_counted"), params_);
        if (r.rows() == 1) return r.value(0, 0).toLongLong();
    } catch (const Error&) {
        // Read to the end instead, which then tells what stopped it.
    }
    return std::nullopt;
}

void PgKeys::close() {
    done_ = true;
    cursor_.reset();
    if (reader_) s_->engine->giveBack(std::exchange(reader_, nullptr));
}

std::unique_ptr<KeyStream> PgSource::keys(const QStringList& conditions, const QVariantList& params, const QString& order) {
    auto self = std::static_pointer_cast<PgSource>(shared_from_this());
    if (kind == Copied) {
        if (conditions.isEmpty() && order.isEmpty()) {
            if (!copyOfAll) copyOfAll = makeCopy(*engine, engine->session(), userQuery, {});
            return std::make_unique<CopyKeys>(copyOfAll);
        }
        // A copy of its own, of the rows that pass, in their order.
        const QString select = QStringLiteral("SELECT * FROM (") + userQuery + QStringLiteral("\n) AS tavrion_source") + where(conditions) +
                               (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order);
        auto keys = std::make_unique<CopyKeys>(makeCopy(*engine, engine->session(), select, params));
        keys->own = true;
        return keys;
    }
    QString select, counted;
    if (kind == Table) {
        counted = QStringLiteral("SELECT 1 FROM ") + info.sql() + where(conditions);
        select = QStringLiteral("SELECT ") + quotedList(identity) + QStringLiteral(" FROM ") + info.sql() + where(conditions) +
                 QStringLiteral(" ORDER BY ") + (order.isEmpty() ? QString() : order + QStringLiteral(", ")) + quotedList(identity);
    } else {
        // The query's own order, unless the set has one of its own.
        const QString from = QStringLiteral(" FROM (") + query + QStringLiteral("\n) AS tavrion_source") + where(conditions);
        counted = QStringLiteral("SELECT 1") + from;
        select = QStringLiteral("SELECT ") + quotedList(identityAliases) + from +
                 (order.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + order + QStringLiteral(", ") + quotedList(identityAliases));
    }
    return std::make_unique<PgKeys>(self, select, counted, params);
}

// --- rows --------------------------------------------------------------------------------------

QVariantList rowOf(const Result& r, int i, int width) {
    QVariantList row;
    row.reserve(width);
    for (int c = 0; c < width; ++c) row << r.value(i, c);
    return row;
}

class PgRows final : public RowReader {
public:
    explicit PgRows(std::shared_ptr<PgSource> s) : s_(std::move(s)) {}
    bool read(const Identity& id, QVariantList& row) override {
        const Result r = s_->engine->reading([&] { return s_->c().execPrepared(s_->rowSql, id); });
        row.clear();
        if (r.rows() == 0) return false;
        row = rowOf(r, 0, int(s_->columns.size()));
        return true;
    }
    void readMany(const std::vector<Identity>& ids, std::vector<QVariantList>& rows) override {
        const int width = int(s_->columns.size());
        for (size_t from = 0; from < ids.size(); from += kPage) {
            const size_t n = std::min<size_t>(kPage, ids.size() - from);
            const std::vector<Identity> page(ids.begin() + qsizetype(from), ids.begin() + qsizetype(from + n));
            const Result r = s_->engine->reading([&] { return s_->c().execPrepared(s_->pageSql, keyParameters(page)); });
            const size_t first = rows.size();
            rows.resize(first + n);
            for (int i = 0; i < r.rows(); ++i) {
                const qint64 place = r.value(i, width).toLongLong();   // from 1
                if (place >= 1 && place <= qint64(n)) rows[first + size_t(place - 1)] = rowOf(r, i, width);
            }
        }
    }

private:
    std::shared_ptr<PgSource> s_;
};

// A copy's rows by position: of the copy the set's keys index, or of the source's shared copy,
// made as it is first read.
class CopyRows final : public RowReader {
public:
    explicit CopyRows(std::shared_ptr<Copy> copy) : copy_(std::move(copy)) {}
    explicit CopyRows(std::shared_ptr<PgSource> s) : s_(std::move(s)) {}
    bool read(const Identity& id, QVariantList& row) override {
        return id.size() == 1 && read(id[0].toLongLong(), row);
    }
    bool read(qint64 key, QVariantList& row) override {
        row.clear();
        ensure();
        const qint64 position = key - copy_->base;
        if (position < 1 || position > copy_->rows()) return false;
        const Result r = copy_->snapshot->rows(position - 1, 1);
        if (r.rows() == 0) return false;
        row = rowOf(r, 0, r.columns());
        return true;
    }
    void readMany(const std::vector<Identity>& ids, std::vector<QVariantList>& rows) override {
        // Runs of consecutive positions, each with one fetch.
        ensure();
        size_t i = 0;
        while (i < ids.size()) {
            const qint64 start = ids[i].value(0).toLongLong();
            size_t j = i + 1;
            while (j < ids.size() && j - i < size_t(kPage) && ids[j].value(0).toLongLong() == start + qint64(j - i)) ++j;
            const qint64 position = start - copy_->base;
            Result r;
            if (position >= 1 && position <= copy_->rows()) r = copy_->snapshot->rows(position - 1, int(j - i));
            for (size_t k = 0; k < j - i; ++k) rows.push_back(int(k) < r.rows() ? rowOf(r, int(k), r.columns()) : QVariantList());
            i = j;
        }
    }

private:
    void ensure() {
        if (copy_) return;
        if (!s_->copyOfAll) s_->copyOfAll = makeCopy(*s_->engine, s_->engine->session(), s_->userQuery, {});
        copy_ = s_->copyOfAll;
    }
    std::shared_ptr<PgSource> s_;
    std::shared_ptr<Copy> copy_;
};

std::unique_ptr<RowReader> CopyKeys::ownRows() { return own ? std::make_unique<CopyRows>(copy_) : nullptr; }

std::unique_ptr<RowReader> PgSource::rows() {
    if (kind == Copied) return std::make_unique<CopyRows>(std::static_pointer_cast<PgSource>(shared_from_this()));
    return std::make_unique<PgRows>(std::static_pointer_cast<PgSource>(shared_from_this()));
}

// --- writes ------------------------------------------------------------------------------------

std::vector<Identity> identitiesOf(const Result& r, int width) {
    std::vector<Identity> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(rowOf(r, i, width));
    return out;
}

std::vector<Identity> PgSource::update(const Identity&, const std::vector<int>& written, const QVariantList& values,
                                       const QVariantList& read) {
    QStringList set;
    QVariantList params;
    for (size_t k = 0; k < written.size(); ++k) {
        set << q(columns[written[k]]) + QStringLiteral(" = $") + QString::number(k + 1);
        params << values[written[k]];
    }
    params << read;
    const QString sql = QStringLiteral("UPDATE ") + info.sql() + QStringLiteral(" SET ") + set.join(QStringLiteral(", ")) +
                        whereRecord(info, columns, int(written.size()) + 1) + QStringLiteral(" RETURNING ") + quotedList(identity);
    return identitiesOf(c().exec(sql, params, WriteContext{WriteContext::Save, table}), int(identity.size()));
}

std::vector<Identity> PgSource::insert(const std::vector<int>& written, const QVariantList& values) {
    QStringList names;
    QVariantList params;
    for (int i : written) {
        names << columns[i];
        params << values[i];
    }
    return identitiesOf(c().exec(insertReturning(info, names, identity), params, WriteContext{WriteContext::Save, table}),
                        int(identity.size()));
}

qint64 PgSource::remove(const Identity&, const QVariantList& read, std::optional<qint64>) {
    const QString sql = QStringLiteral("DELETE FROM ") + info.sql() + whereRecord(info, columns, 1);
    return c().exec(sql, read, WriteContext{WriteContext::Delete, table}).affected();
}

// --- describing a record source ------------------------------------------------------------------

QString readOnlyQuery(const QString& why) {
    return QCoreApplication::translate("platform::Recordset", "the record source is a query whose records cannot be changed: it %1").arg(why);
}

// What the user may not do with a table they can read.
QString refusedWrites(const TableInfo& t, const QString& user) {
    if (t.canInsert || t.canUpdate || t.canDelete) return {};
    return QCoreApplication::translate("platform::Postgres", "the server lets the user '%1' read the table '%2' but not change it").arg(user, t.name);
}

// Without a key the server's rows cannot be told apart: such a table is copied.
QString noKey(const QString& table) {
    return QCoreApplication::translate("platform::Postgres",
        "the table '%1' has no primary key, so a record cannot be told apart from the others").arg(table);
}

void makeCopied(PgSource& s, const QString& select, const QString& why) {
    const Result shape = s.engine->reading([&] { return s.c().describe(select); });
    s.kind = PgSource::Copied;
    s.copy = true;
    s.whyReadOnly = why;
    s.userQuery = select;
    s.fields.clear();
    s.fieldOids.clear();
    s.types.clear();
    for (int i = 0; i < shape.columns(); ++i) {
        s.fields << shape.columnName(i);
        s.fieldOids.push_back(shape.columnType(i));
        s.types.push_back(fieldTypeOf(shape.columnType(i)));
    }
    s.columns = s.fields;
    s.identity = {QStringLiteral("tavrion_row")};
    s.integral = true;
}

void describeTableSource(PgSource& s, const TableInfo& t) {
    s.kind = PgSource::Table;
    s.describeTable(t);
    for (const ColumnInfo& col : t.columns) {
        s.fields << col.name;
        s.fieldOids.push_back(col.type);
        s.types.push_back(fieldTypeOf(col.type));
    }
    s.columns = s.fields;
    s.whyReadOnly = refusedWrites(t, s.c().userName());
    s.makeStatements();
}

// SQL text: over one table, whose columns it shows as they are, it keeps that table's keys;
// anything else is copied.
void describeQuery(PgSource& s, const QString& text) {
    Connection& c = s.c();
    const QString resolved = s.engine->reading([&] { return resolveBracketedNames(c, text); });
    const Result shape = s.engine->reading([&] { return c.describe(resolved); });
    if (shape.columns() == 0)
        throw Error(ErrSyntax, QCoreApplication::translate("platform::Recordset", "The record source must be a query that returns records."));
    QString why;
    const auto one = oneTable(resolved, why, OneTableNames::SchemaQualified);
    if (!one) return makeCopied(s, resolved, readOnlyQuery(why));
    // Every column must come from one table, as it is stored there.
    const unsigned oid = shape.columnTable(0);
    for (int i = 0; i < shape.columns(); ++i)
        if (oid == 0 || shape.columnTable(i) != oid || shape.columnTableNumber(i) <= 0)
            return makeCopied(s, resolved, readOnlyQuery(QCoreApplication::translate("platform::Recordset",
                "computes its field '%1' instead of showing a column of the table").arg(shape.columnName(i))));
    const TableInfo t = s.engine->reading([&] { return postgres::describeTable(c, oid); });
    if (t.kind != 'r' && t.kind != 'p')
        return makeCopied(s, resolved, readOnlyQuery(QCoreApplication::translate("platform::Recordset", "reads the saved query '%1'").arg(t.name)));
    if (t.primaryKey.isEmpty()) return makeCopied(s, resolved, noKey(t.name));
    s.kind = PgSource::Query;
    s.describeTable(t);
    QStringList origins;
    for (int i = 0; i < shape.columns(); ++i) {
        s.fields << shape.columnName(i);
        s.fieldOids.push_back(shape.columnType(i));
        s.types.push_back(fieldTypeOf(shape.columnType(i)));
        for (const ColumnInfo& col : t.columns)
            if (col.number == shape.columnTableNumber(i)) origins << col.name;
    }
    // The whole row is read, for the condition of a save.
    s.columns = origins;
    for (const ColumnInfo& col : t.columns)
        if (!s.columns.contains(col.name)) s.columns << col.name;
    // The query with its table's key after its columns; any doubt leaves it a copy.
    QString extra;
    for (int i = 0; i < s.identity.size(); ++i) {
        QString alias = QStringLiteral("tavrion_identity_") + QString::number(i + 1);
        while (s.fields.contains(alias, Qt::CaseInsensitive)) alias += u'_';
        s.identityAliases << alias;
        extra += QStringLiteral(", ") + (one->schema.isEmpty() ? QString() : q(one->schema) + u'.') + q(one->table) + u'.' + q(s.identity[i]) +
                 QStringLiteral(" AS ") + q(alias);
    }
    s.query = resolved.left(one->fromAt) + extra + u' ' + resolved.mid(one->fromAt);
    s.userQuery = resolved;
    try {
        const Result check = s.engine->reading([&] { return c.describe(s.query); });
        if (check.columns() != shape.columns() + s.identity.size()) throw Error(ErrSyntax);
    } catch (const Error&) {
        // An alias over the table hides its name, say: the query is copied.
        PgSource fresh;
        fresh.engine = s.engine;
        fresh.typedValues = true;
        s = fresh;
        return makeCopied(s, resolved, readOnlyQuery(QCoreApplication::translate("platform::Recordset", "has a form this record set cannot change")));
    }
    s.whyReadOnly = refusedWrites(t, c.userName());
    s.makeStatements();
}

class NoTimeLimit final : public Engine::TimeLimit {
public:
    bool timedOut() const override { return false; }
};

}  // namespace


// --- the engine --------------------------------------------------------------------------------

std::shared_ptr<PgEngine> PgEngine::open(const QString& connect, const EngineOptions& options) {
    std::shared_ptr<PgEngine> e(new PgEngine);
    e->connect_ = connect;
    e->options_ = options;
    Connection::Options o;
    o.lockWaitMs = options.lockWaitMs < 0 ? defaultLockWaitMs() : options.lockWaitMs;
    o.readOnly = options.readOnly;
    // No read of the session's runs longer than a set's read may (TAVRION_READ_WAIT_S); a write
    // waits for a lock only the lock wait.
    o.statementTimeoutMs = readWaitMs();
    e->c_ = Connection::open(connect, o);
    // A role, a database or a standby whose sessions cannot write: every form over it is read-only.
    const Result r = e->c_->exec(QStringLiteral("SELECT current_setting('transaction_read_only') = 'on'"));
    e->sessionReadOnly_ = r.rows() == 1 && r.value(0, 0).toBool();
    return e;
}

QString PgEngine::whyReadOnly() const {
    if (sessionReadOnly_)
        return QCoreApplication::translate("platform::Postgres", "the server keeps the sessions of the user '%1' on the database '%2' read-only")
            .arg(c_->userName(), c_->databaseName());
    return QCoreApplication::translate("platform::Postgres", "the connection to the database '%1' is read-only").arg(c_->databaseName());
}

std::shared_ptr<EngineSource> PgEngine::source(const QString& recordSource) {
    auto s = std::make_shared<PgSource>();
    s->engine = shared_from_this();
    s->typedValues = true;
    if (isSqlText(recordSource)) {
        QString text = recordSource.trimmed();
        while (text.endsWith(u';')) text.chop(1);
        describeQuery(*s, text);
    } else {
        const TableInfo t = reading([&] { return findTable(*c_, recordSource); });
        if (t.kind != 'r' && t.kind != 'p')
            makeCopied(*s, QStringLiteral("SELECT * FROM ") + t.sql(), QCoreApplication::translate("platform::Recordset",
                "the record source '%1' is a saved query, whose records cannot be changed").arg(t.name));
        else if (t.primaryKey.isEmpty())
            makeCopied(*s, QStringLiteral("SELECT * FROM ") + t.sql(), noKey(t.name));
        else
            describeTableSource(*s, t);
        s->table = t.name;
    }
    if (s->table.isEmpty()) s->table = s->kind == PgSource::Copied ? QCoreApplication::translate("platform::Postgres", "the query") : s->info.name;
    s->context = QCoreApplication::translate("platform::Recordset", "table '%1'").arg(s->table);
    s->types.resize(size_t(s->fields.size()), FieldType::Any);
    return s;
}

void PgEngine::transaction(const std::function<void()>& body) {
    // A session lost while the user typed: the transaction begins again on a new one.
    const int losses = c_->losses();
    try {
        c_->begin();
    } catch (const Error& e) {
        if (e.number() != ErrServerUnreachable || c_->losses() == losses) throw;
        c_->begin();
    }
    try {
        body();
        c_->commit();
    } catch (...) {
        c_->rollback();
        throw;
    }
}

std::unique_ptr<Engine::TimeLimit> PgEngine::limitTime(int) {
    // The server stops what runs too long (statement_timeout), and the reads say so themselves.
    return std::make_unique<NoTimeLimit>();
}

std::shared_ptr<Connection> PgEngine::borrowReader() {
    while (!readers_.empty()) {
        std::shared_ptr<Connection> c = std::move(readers_.back());
        readers_.pop_back();
        if (c->connected()) return c;
    }
    Connection::Options o = c_->options();
    o.readOnly = true;
    return Connection::open(connect_, o);
}

void PgEngine::giveBack(std::shared_ptr<Connection> c) {
    if (c && c->connected() && !c->inTransaction() && readers_.size() < kIdleReaders) readers_.push_back(std::move(c));
}

void registerEngine() {
    static bool done = false;
    if (done) return;
    done = true;
    // Data controls with the same Connect share one session while any of them is open.
    platform::sql::registerEngine({QStringLiteral("postgresql"), QStringLiteral("postgres")},
                                  [](const QString& connect, const EngineOptions& options) -> std::shared_ptr<Engine> {
                                      static std::map<QString, std::weak_ptr<PgEngine>> open;
                                      const QString key = connect + u'\x1f' + QString::number(options.readOnly) + u'\x1f' +
                                                          QString::number(options.lockWaitMs);
                                      if (auto e = open[key].lock()) return e;
                                      auto e = PgEngine::open(connect, options);
                                      open[key] = e;
                                      return e;
                                  });
}

namespace {
// Loading the library makes server Connects work, as loading the classes' libraries publishes them.
[[maybe_unused]] const bool registeredOnLoad = (registerEngine(), true);
}  // namespace

}  // namespace platform::sql::postgres
