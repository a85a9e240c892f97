#include "platform/data/postgres/connection.h"

#include "platform/data/decimal.h"
#include "platform/data/postgres/connect_string.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QTimeZone>
#include <cmath>
#include <libpq-fe.h>
#include <limits>
#include <vector>

namespace platform::sql::postgres {

// --- results -----------------------------------------------------------------------------------

Result::Result(pg_result* r) : r_(r, PQclear) {}
int Result::rows() const { return r_ ? PQntuples(r_.get()) : 0; }
int Result::columns() const { return r_ ? PQnfields(r_.get()) : 0; }
QString Result::columnName(int c) const { return QString::fromUtf8(PQfname(r_.get(), c)); }
unsigned Result::columnType(int c) const { return PQftype(r_.get(), c); }
unsigned Result::columnTable(int c) const { return PQftable(r_.get(), c); }
int Result::columnTableNumber(int c) const { return PQftablecol(r_.get(), c); }
bool Result::isNull(int row, int c) const { return PQgetisnull(r_.get(), row, c) != 0; }

QString Result::text(int row, int c) const {
    return QString::fromUtf8(PQgetvalue(r_.get(), row, c), PQgetlength(r_.get(), row, c));
}

QVariant Result::value(int row, int c) const {
    if (isNull(row, c)) return QVariant();
    return valueFromText(PQgetvalue(r_.get(), row, c), PQgetlength(r_.get(), row, c), columnType(c));
}

qint64 Result::affected() const { return r_ ? QByteArray(PQcmdTuples(r_.get())).toLongLong() : 0; }

namespace {
// Qt keeps milliseconds: digits of a second beyond them are cut (never rounded up into the
// next second), and a record's condition compares the server's value cut the same way.
QString toMilliseconds(QString s) {
    const qsizetype dot = s.indexOf(u'.', s.indexOf(u':'));
    if (dot < 0) return s;
    qsizetype end = dot + 1;
    while (end < s.size() && s[end].isDigit()) ++end;
    if (end - dot - 1 > 3) s.remove(dot + 4, end - dot - 4);
    return s;
}
}  // namespace

QVariant valueFromText(const char* text, int length, unsigned oid) {
    const QByteArray raw = QByteArray::fromRawData(text, length);
    switch (oid) {
    case OidBool: return QVariant(length > 0 && text[0] == 't');
    case OidInt2:
    case OidInt4:
    case OidInt8:
    case OidOid: return QVariant(qlonglong(raw.toLongLong()));
    case OidFloat4:
    case OidFloat8: {
        if (raw == "NaN") return QVariant(std::numeric_limits<double>::quiet_NaN());
        if (raw == "Infinity") return QVariant(std::numeric_limits<double>::infinity());
        if (raw == "-Infinity") return QVariant(-std::numeric_limits<double>::infinity());
        return QVariant(raw.toDouble());   // the server writes the shortest text that reads back exactly
    }
    case OidNumeric:
        if (const auto d = Decimal::fromString(QString::fromLatin1(raw))) return QVariant::fromValue(*d);
        break;
    case OidDate: {
        const QDate d = QDate::fromString(QString::fromLatin1(raw), Qt::ISODate);
        if (d.isValid()) return QVariant(d);
        break;   // infinity, years before Christ: as the server wrote them
    }
    case OidTime: {
        const QTime t = QTime::fromString(toMilliseconds(QString::fromLatin1(raw)), Qt::ISODateWithMs);
        if (t.isValid()) return QVariant(t);
        break;
    }
    case OidTimestamp: {
        // A timestamp without zone is a reading of a clock: a local date and time.
        QString s = toMilliseconds(QString::fromLatin1(raw));
        s.replace(u' ', u'T');
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (dt.isValid()) return QVariant(dt);
        break;
    }
    case OidTimestampTz: {
        // "2024-01-31 13:45:00+01" or "+05:30": an instant with the session zone's offset.
        QString s = toMilliseconds(QString::fromLatin1(raw));
        s.replace(u' ', u'T');
        const qsizetype sign = std::max(s.lastIndexOf(u'+'), s.lastIndexOf(u'-'));
        if (sign > 10 && s.size() - sign == 3) s += QStringLiteral(":00");
        const QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
        if (dt.isValid()) return QVariant(dt);
        break;
    }
    case OidBytea: {
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &n);
        if (!bytes) break;
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(n));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default: break;
    }
    return QVariant(QString::fromUtf8(text, length));
}

// --- parameters --------------------------------------------------------------------------------

namespace {

// The values of a statement's parameters as libpq takes them: text (bytes as binary), each
// with its type, so that the server reads a number as a number and a text as whatever the
// place it stands in asks for.
struct Parameters {
    std::vector<QByteArray> storage;
    std::vector<const char*> values;
    std::vector<int> lengths, formats;
    std::vector<unsigned> types;
    std::string signature;   // the types, for the cache of prepared statements

    explicit Parameters(const QVariantList& params) {
        const size_t n = size_t(params.size());
        storage.resize(n);
        values.resize(n);
        lengths.resize(n);
        formats.assign(n, 0);
        types.assign(n, 0);
        for (size_t i = 0; i < n; ++i) {
            const QVariant& v = params[qsizetype(i)];
            if (!v.isValid() || v.isNull()) {
                values[i] = nullptr;
                signature += "0,";
                continue;
            }
            unsigned type = 0;
            QByteArray& s = storage[i];
            if (v.metaType() == QMetaType::fromType<Decimal>()) {
                type = OidNumeric;
                s = v.value<Decimal>().toString().toLatin1();
            } else {
                switch (v.typeId()) {
                case QMetaType::Bool: type = OidBool, s = v.toBool() ? "t" : "f"; break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                case QMetaType::Long:
                case QMetaType::ULong:
                case QMetaType::Char:
                case QMetaType::SChar:
                case QMetaType::UChar: type = OidInt8, s = QByteArray::number(v.toLongLong()); break;
                case QMetaType::ULongLong: type = OidNumeric, s = QByteArray::number(v.toULongLong()); break;
                case QMetaType::Double:
                case QMetaType::Float: {
                    const double d = v.toDouble();
                    type = OidFloat8;
                    s = std::isnan(d) ? QByteArray("NaN") : std::isinf(d) ? QByteArray(d > 0 ? "Infinity" : "-Infinity")
                                                                           : QByteArray::number(d, 'g', 17);
                    break;
                }
                case QMetaType::QDate: type = OidDate, s = v.toDate().toString(Qt::ISODate).toLatin1(); break;
                case QMetaType::QTime: type = OidTime, s = v.toTime().toString(Qt::ISODateWithMs).toLatin1(); break;
                case QMetaType::QDateTime: {
                    const QDateTime dt = v.toDateTime();
                    if (dt.timeSpec() == Qt::LocalTime) {
                        type = OidTimestamp;
                        s = dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
                    } else {
                        type = OidTimestampTz;
                        s = dt.toString(Qt::ISODateWithMs).toLatin1();
                    }
                    break;
                }
                case QMetaType::QByteArray:
                    type = OidBytea;
                    s = v.toByteArray();
                    formats[i] = 1;
                    break;
                default: s = v.toString().toUtf8(); break;   // left for the server to read as its place asks
                }
            }
            types[i] = type;
            values[i] = s.constData();
            lengths[i] = int(s.size());
            signature += std::to_string(type) + (formats[i] ? "b," : ",");
        }
    }
};

}  // namespace

// --- the connection ----------------------------------------------------------------------------

std::shared_ptr<Connection> Connection::open(const QString& connect, Options options) {
    std::shared_ptr<Connection> c(new Connection);
    c->connect_ = connect;
    c->secrets_ = passwordsIn(connect);
    c->options_ = options;
    c->connect();
    return c;
}

Connection::~Connection() {
    if (conn_) PQfinish(conn_);
}

QString Connection::scrub(const QString& text) const { return redacted(text, secrets_); }

QString Connection::redactedConnect() const { return postgres::redactedConnect(connect_); }

QString Connection::serverName() const {
    if (host_.isEmpty()) return port_.isEmpty() ? QString() : QStringLiteral(":") + port_;
    return port_.isEmpty() ? host_ : host_ + u':' + port_;
}

Error Connection::unreachable(const QString& why) const {
    // libpq's reason, on one line: the first line says what failed, the rest only hints.
    QString reason = scrub(why).trimmed();
    const qsizetype nl = reason.indexOf(u'\n');
    if (nl >= 0) reason = reason.left(nl).trimmed();
    return Error(ErrServerUnreachable, QCoreApplication::translate("platform::Postgres",
        "The server %1 of the database '%2' cannot be reached: %3").arg(serverName(), database_, reason));
}

void Connection::connect() {
    // Our defaults come before the Connect, which may override them; the encoding after it, so
    // that every text arrives as UTF-8 whatever the database holds it in.
    const QByteArray dbname = connect_.toUtf8();
    const char* keys[] = {"connect_timeout", "fallback_application_name", "dbname", "client_encoding", nullptr};
    const char* values[] = {"10", "tavrion", dbname.constData(), "UTF8", nullptr};
    if (conn_) PQfinish(conn_);
    conn_ = PQconnectdbParams(keys, values, 1);
    if (!conn_) throw Error(ErrOutOfMemory);
    host_ = QString::fromUtf8(PQhost(conn_));
    port_ = QString::fromUtf8(PQport(conn_));
    database_ = QString::fromUtf8(PQdb(conn_));
    user_ = QString::fromUtf8(PQuser(conn_));
    if (PQstatus(conn_) != CONNECTION_OK) {
        if (PQconnectionNeedsPassword(conn_))
            throw Error(ErrServerUnreachable, QCoreApplication::translate("platform::Postgres",
                "The server %1 asks for a password of the user '%2' for the database '%3': give it in the "
                "password file (~/.pgpass, or the file PGPASSFILE names).").arg(serverName(), user_, database_));
        throw unreachable(QString::fromUtf8(PQerrorMessage(conn_)));
    }
    setUpSession();
}

void Connection::setUpSession() {
    prepared_.clear();
    // PostgreSQL reads a lock_timeout of 0 as "wait for ever": a wait of 0 refuses at once.
    const int lockMs = std::max(1, options_.lockWaitMs);
    exec(QStringLiteral("SET datestyle TO 'ISO, YMD'"));
    exec(QStringLiteral("SET intervalstyle TO 'postgres'"));
    exec(QStringLiteral("SET bytea_output TO 'hex'"));
    exec(QStringLiteral("SET standard_conforming_strings TO on"));
    exec(QStringLiteral("SET lock_timeout TO %1").arg(lockMs));
    if (options_.readOnly) exec(QStringLiteral("SET default_transaction_read_only TO on"));
    if (options_.statementTimeoutMs > 0) exec(QStringLiteral("SET statement_timeout TO %1").arg(options_.statementTimeoutMs));
    // The dialect's text order: ICU's Italian, else its root order; a server built without ICU
    // has neither.
    const Result r = exec(QStringLiteral("SELECT collname FROM pg_catalog.pg_collation WHERE collname IN ('it-x-icu', 'und-x-icu') "
                                         "AND collencoding IN (-1, pg_catalog.pg_char_to_encoding('UTF8')) ORDER BY collname = 'it-x-icu' DESC LIMIT 1"));
    collation_ = r.rows() > 0 ? r.text(0, 0) : QString();
}

bool Connection::connected() const { return conn_ && PQstatus(conn_) == CONNECTION_OK; }

void Connection::ensureConnected() {
    if (conn_ && PQstatus(conn_) == CONNECTION_OK) return;
    if (conn_) ++losses_;   // lost without a statement finding out
    connect();
    ++reconnects_;
}

void Connection::begin(const char* mode) {
    exec(mode ? QStringLiteral("BEGIN ") + QLatin1String(mode) : QStringLiteral("BEGIN"));
    inTransaction_ = true;
    lost_ = false;
    aborted_ = false;
}

void Connection::begin(const char* mode, const QStringList& localSettings) {
    if (localSettings.isEmpty()) return begin(mode);
    if (lost_ || aborted_) return begin(mode);   // refused as any statement would be
    ensureConnected();
    QString script = mode ? QStringLiteral("BEGIN ") + QLatin1String(mode) : QStringLiteral("BEGIN");
    for (const QString& s : localSettings) script += QStringLiteral("; SET LOCAL ") + s;
    PGresult* res = PQexec(conn_, script.toUtf8().constData());
    if (PQresultStatus(res) != PGRES_COMMAND_OK) {
        inTransaction_ = PQtransactionStatus(conn_) != PQTRANS_IDLE;
        fail(res, nullptr);
    }
    PQclear(res);
    inTransaction_ = true;
    lost_ = false;
    aborted_ = false;
}

void Connection::commit() {
    exec(QStringLiteral("COMMIT"));
    inTransaction_ = false;
}

void Connection::rollback() noexcept {
    inTransaction_ = false;
    lost_ = false;
    aborted_ = false;
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || PQtransactionStatus(conn_) == PQTRANS_IDLE) return;
    PQclear(PQexec(conn_, "ROLLBACK"));
}

Result Connection::exec(const QString& sql, const QVariantList& params) { return run(sql, params, nullptr, false); }

Result Connection::exec(const QString& sql, const QVariantList& params, const WriteContext& context) {
    return run(sql, params, &context, false);
}

Result Connection::execPrepared(const QString& sql, const QVariantList& params) { return run(sql, params, nullptr, true); }

Result Connection::describe(const QString& sql) {
    ensureConnected();
    PGresult* made = PQprepare(conn_, "", sql.toUtf8().constData(), 0, nullptr);
    if (PQresultStatus(made) == PGRES_COMMAND_OK) {
        PQclear(made);
        made = PQdescribePrepared(conn_, "");
        if (PQresultStatus(made) == PGRES_COMMAND_OK) return Result(made);
    }
    // Refused as running it would be, a lost server told apart; never run to find out.
    fail(made, nullptr);
}

Result Connection::run(const QString& sql, const QVariantList& params, const WriteContext* context, bool prepared) {
    // A statement of a transaction that the server lost is not sent to a new session: the
    // transaction's earlier statements went with the old one.
    if (lost_ && !translating_)
        throw unreachable(QCoreApplication::translate("platform::Postgres", "the connection was lost during the transaction"));
    if (aborted_ && !translating_)
        throw Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The database reported an error: %1")
                                     .arg(QCoreApplication::translate("platform::Postgres", "the transaction was ended by a refusal before this statement")));
    ensureConnected();
    const Parameters p(params);
    const QByteArray text = sql.toUtf8();
    const int n = int(p.values.size());
    PGresult* res = nullptr;
    if (prepared) {
        const std::string key = p.signature + '\x1f' + text.toStdString();
        auto it = prepared_.find(key);
        if (it == prepared_.end()) {
            if (prepared_.size() >= 200) {
                PQclear(PQexec(conn_, "DEALLOCATE ALL"));
                prepared_.clear();
            }
            const std::string name = "tavrion_" + std::to_string(prepared_.size() + 1);
            PGresult* made = PQprepare(conn_, name.c_str(), text.constData(), n, p.types.data());
            if (PQresultStatus(made) == PGRES_COMMAND_OK) {
                it = prepared_.emplace(key, name).first;
                PQclear(made);
            } else {
                res = made;   // refused as the statement itself would be
            }
        }
        if (!res)
            res = PQexecPrepared(conn_, it->second.c_str(), n, p.values.data(), p.lengths.data(), p.formats.data(), 0);
    } else {
        res = PQexecParams(conn_, text.constData(), n, p.types.data(), p.values.data(), p.lengths.data(), p.formats.data(), 0);
    }
    const ExecStatusType status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return Result(res);
    fail(res, context);
}

void Connection::fail(pg_result* res, const WriteContext* context) {
    Result failed(res);
    const QByteArray state = res ? QByteArray(PQresultErrorField(res, PG_DIAG_SQLSTATE)) : QByteArray();
    if (PQstatus(conn_) != CONNECTION_OK || state.startsWith("08") || state == "57P01" || state == "57P02" || state == "57P03") {
        QString why = QString::fromUtf8(PQerrorMessage(conn_));
        if (why.trimmed().isEmpty() && res) why = QString::fromUtf8(PQresultErrorMessage(res));
        // The server ended the session: the next statement connects again.
        PQfinish(conn_);
        conn_ = nullptr;
        prepared_.clear();
        ++losses_;
        lost_ = inTransaction_;
        throw unreachable(why);
    }
    if (state == "57014") ++timeouts_;
    // A transaction with a refused statement can only be rolled back: it is, now, so that the
    // refusal's texts can read the catalog; what the caller runs in it before its own rollback
    // is refused rather than run outside it.
    if (PQtransactionStatus(conn_) == PQTRANS_INERROR) {
        PQclear(PQexec(conn_, "ROLLBACK"));
        aborted_ = inTransaction_;
    }
    // The refusal's texts read the catalog, on the session that the rollback left idle.
    translating_ = true;
    Error e = translateRefusal(*this, res, context);
    translating_ = false;
    throw e;
}

}  // namespace platform::sql::postgres
