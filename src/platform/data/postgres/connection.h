#pragma once
// One connection to a PostgreSQL server through libpq. Statements are always sent with their
// values as parameters (never spliced into the text); results come back typed: integers as
// qlonglong, numeric as an exact Decimal, dates, times and timestamps as Qt's, Booleans as
// bool, bytea as bytes, every text decoded from the connection's encoding (UTF-8, asked for).
//
// The session is set up with SET statements only: nothing is created in the user's database.
// A lock held by another session is waited for up to the lock wait (lock_timeout), then the
// statement is refused with 3260; a deadlock or a serialisation failure is refused the same
// way, so a save never hangs. The server's refusals become the same error numbers and texts as
// the file engine's (refusal.cpp).
//
// When the server goes away (restarted, the network cut, the session ended by an
// administrator), the statement that finds out fails with "The server ... cannot be reached"
// naming the host and the database, never the password; the next statement connects again.
#include "platform/data/database.h"
#include "platform/host/error.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <unordered_map>

struct pg_conn;
struct pg_result;

namespace platform::sql::postgres {

// The type identifiers (OIDs) of the server's built-in types we read and bind.
enum TypeOid : unsigned {
    OidBool = 16, OidBytea = 17, OidName = 19, OidInt8 = 20, OidInt2 = 21, OidInt4 = 23, OidText = 25,
    OidOid = 26, OidFloat4 = 700, OidFloat8 = 701, OidBpchar = 1042, OidVarchar = 1043, OidDate = 1082,
    OidTime = 1083, OidTimestamp = 1114, OidTimestampTz = 1184, OidNumeric = 1700, OidUuid = 2950,
};

// A finished statement's rows.
class Result {
public:
    Result() = default;
    explicit Result(pg_result* r);
    int rows() const;
    int columns() const;
    QString columnName(int c) const;
    unsigned columnType(int c) const;
    // The table a result column comes from (0 when it is computed) and its column number there.
    unsigned columnTable(int c) const;
    int columnTableNumber(int c) const;
    bool isNull(int row, int c) const;
    QVariant value(int row, int c) const;   // typed as described above; invalid for Null
    QString text(int row, int c) const;     // the server's text of the value
    // The rows an INSERT, UPDATE or DELETE touched.
    qint64 affected() const;
    pg_result* handle() const { return r_.get(); }

private:
    std::shared_ptr<pg_result> r_;
};

// A value read from the server's text for a column of type `oid`.
QVariant valueFromText(const char* text, int length, unsigned oid);

class Connection;
// The error for a statement the server refused (refusal.cpp).
Error translateRefusal(Connection& c, const pg_result* r, const WriteContext* context);

class Connection {
public:
    struct Options {
        // Milliseconds to wait for a lock held by another session; 0 refuses at once.
        int lockWaitMs = defaultLockWaitMs();
        bool readOnly = false;   // the session's transactions are read-only
        // Milliseconds a statement may run before the server stops it; 0 for no limit.
        int statementTimeoutMs = 0;
    };
    // Connects; throws 3151 naming host and database when the server cannot be reached or
    // refuses the connection.
    static std::shared_ptr<Connection> open(const QString& connect, Options options);
    static std::shared_ptr<Connection> open(const QString& connect) { return open(connect, Options()); }
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement with its values bound ($1, $2, ...). `context` names what a write was
    // doing, so that a refusal can name the table and the tables that refer to the record.
    Result exec(const QString& sql, const QVariantList& params = {});
    Result exec(const QString& sql, const QVariantList& params, const WriteContext& context);
    // The same through a statement prepared once per session (the connection keeps it).
    Result execPrepared(const QString& sql, const QVariantList& params = {});
    // What a statement would return, without running it: its columns' names and types, and for
    // each the table and column it comes from (0 for a computed one), as the server resolved
    // them. A SELECT over one table, its columns each from that table, can then be edited.
    Result describe(const QString& sql);

    // Runs `body` inside one transaction: committed when it returns, rolled back when it throws.
    // A statement of a transaction that the server lost is refused, not run on a new session.
    template <class F>
    void transaction(F&& body) {
        begin();
        try {
            body();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }
    bool inTransaction() const { return inTransaction_; }
    // A transaction begun and ended by hand, for one that lasts across calls (a cursor's);
    // `mode` is one of BEGIN's fixed options ("ISOLATION LEVEL REPEATABLE READ READ ONLY").
    void begin(const char* mode = nullptr);
    // The same with SET LOCAL statements of fixed text (no value of anyone's), sent together with
    // the BEGIN: one round trip.
    void begin(const char* mode, const QStringList& localSettings);
    void commit();
    void rollback() noexcept;

    // What messages name: the host (or socket folder) with its port, the database, the user.
    QString serverName() const;
    QString databaseName() const { return database_; }
    QString userName() const { return user_; }
    Options options() const { return options_; }
    // The collation that gives texts the dialect's order ("it-x-icu"), or empty when the server
    // has no ICU collations: its texts then sort in the database's own order.
    QString textCollation() const { return collation_; }
    // The error for a server that went away, as a statement that found out reports it.
    Error unreachable(const QString& why) const;
    // The connect text with its password taken out, for messages and logs.
    QString redactedConnect() const;
    pg_conn* handle() const { return conn_; }
    // A session is open and was not found lost.
    bool connected() const;
    // How many times the connection was made again after the server went away.
    int reconnects() const { return reconnects_; }
    // How many sessions were lost: what a session held (a cursor, a prepared statement) is
    // gone once this has changed.
    int losses() const { return losses_; }
    // How many statements the server stopped because they ran longer than statement_timeout.
    int timeouts() const { return timeouts_; }

private:
    Connection() = default;
    void connect();                 // throws 3151
    void setUpSession();
    void ensureConnected();         // connects again after a loss
    Result run(const QString& sql, const QVariantList& params, const WriteContext* context, bool prepared);
    QString scrub(const QString& text) const;
    [[noreturn]] void fail(pg_result* res, const WriteContext* context);   // throws the failure's error
    friend Error translateRefusal(Connection& c, const pg_result* r, const WriteContext* context);

    pg_conn* conn_ = nullptr;
    QString connect_;
    QStringList secrets_;
    Options options_;
    QString host_, port_, database_, user_, collation_;
    int reconnects_ = 0;
    int losses_ = 0;
    int timeouts_ = 0;
    bool inTransaction_ = false;
    bool lost_ = false;      // the server went away during the transaction
    bool aborted_ = false;   // a refusal ended the transaction; only its rollback may follow
    bool translating_ = false;   // reading the catalog for a refusal's texts
    std::unordered_map<std::string, std::string> prepared_;   // SQL and parameter types -> name
};

}  // namespace platform::sql::postgres
