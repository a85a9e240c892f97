#pragma once
// One open SQLite database: the connection, its dialect functions, and the translation of the
// engine's refusals into error objects.
#include "platform/host/error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sql {

// What a write was doing, so that the engine's refusal can name the record's table and, for a
// delete, the tables whose records still refer to the row.
struct WriteContext {
    enum Kind { Save, Delete };
    Kind kind = Save;
    QString table;
    qint64 rowid = 0;   // the row a delete removes
};

// How long a connection waits for another program's lock before it gives up with 3260:
// the environment variable TAVRION_LOCK_WAIT_MS (milliseconds) when it is set to a number,
// otherwise five seconds.
int defaultLockWaitMs();

class Database {
public:
    struct Options {
        bool readOnly = false;
        bool exclusive = false;
        // Milliseconds to wait for a lock held by another connection or program; 0 refuses at once.
        int lockWaitMs = defaultLockWaitMs();
    };
    // Opens an existing file; throws 3024 when it does not exist, 3260 when another program
    // keeps it locked longer than the lock wait, 3000 when it is no database. An empty file
    // is never written to, not even to take an exclusive lock.
    static std::shared_ptr<Database> open(const QString& path, Options options);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    sqlite3* handle() const { return db_; }
    QString path() const { return path_; }
    Options options() const { return options_; }
    // Read-only because it was asked for or because the file cannot be written.
    bool readOnly() const;

    void exec(const QString& sql);
    // The error object for the connection's last failure; `context` names what was written.
    Error lastError(int rc, const QString& context = QString()) const;
    // The same for a write whose table (and deleted row) is known: the texts name them.
    Error lastError(int rc, const WriteContext& context) const;

    // A failure that one of the dialect's functions met while a statement ran; the statement's
    // error then reports it instead of the engine's generic one.
    void setFunctionError(Error e) { functionError_ = std::move(e); }

    // Runs `body` inside one transaction: committed when it returns, rolled back when it throws.
    template <class F>
    void transaction(F&& body) {
        exec(QStringLiteral("BEGIN IMMEDIATE"));
        try {
            body();
            commit();
        } catch (...) {
            rollback();
            throw;
        }
    }

private:
    Database() = default;
    void commit();
    void rollback() noexcept;
    static int onBusy(void* self, int attempt);
    Error translate(int rc, const WriteContext* write, const QString& context) const;
    QStringList referringTables(const WriteContext& write) const;
    QStringList referencedTables(const QString& table) const;
    bool isRuleName(const QString& table, const QString& text) const;
    sqlite3* db_ = nullptr;
    mutable std::optional<Error> functionError_;
    std::chrono::steady_clock::time_point busySince_;
    QString path_;
    Options options_;
};

// A prepared statement with bound values, reset after every use so that it holds no read lock.
class Statement {
public:
    Statement(Database& db, const QString& sql);   // throws 3075 for text the engine refuses
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const QVariant& v);   // 1-based; an invalid or null variant binds NULL
    void bindAll(const QVariantList& values, int first = 1);
    // True for a row; throws the engine's refusal, `context` naming what was written.
    bool step(const QString& context = QString());
    bool step(const WriteContext& context);
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant column(int i) const;
    qint64 columnInt64(int i) const;
    bool readOnly() const;
    bool hadTail() const { return tail_; }
    sqlite3_stmt* handle() const { return stmt_; }

private:
    template <class Context>
    bool stepWith(const Context& context);
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool tail_ = false;
};

}  // namespace platform::sql
