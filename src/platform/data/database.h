#pragma once
// One open SQLite database: the connection, its dialect functions, and the translation of the
// engine's refusals into error objects.
#include "platform/host/error.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sql {

class Database {
public:
    struct Options {
        bool readOnly = false;
        bool exclusive = false;
    };
    // Opens an existing file; throws 3024 when it does not exist, 3260 when another user
    // holds it exclusively, 3000 when it is no database.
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
    sqlite3* db_ = nullptr;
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
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    QVariant column(int i) const;
    qint64 columnInt64(int i) const;
    bool readOnly() const;
    bool hadTail() const { return tail_; }
    sqlite3_stmt* handle() const { return stmt_; }

private:
    Database& db_;
    sqlite3_stmt* stmt_ = nullptr;
    bool tail_ = false;
};

}  // namespace platform::sql
