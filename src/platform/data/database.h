#pragma once
// One open SQLite database: the connection, its dialect functions, and the translation of the
// engine's refusals into error objects.
//
// The library is single-threaded: a connection, and every statement and record set made from
// it, is used only by the thread that opened it. Connections are therefore opened without the
// engine's internal mutexes (SQLITE_OPEN_NOMUTEX); two connections may live in two threads.
#include "platform/host/error.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sql {

// Text as the file stores it where it is not UTF-8 (bytes written by older programs, in
// Latin-1 say). A column read as this is compared and written back as the same bytes; it is
// shown as Latin-1, and converts to a QString so.
struct StoredText {
    QByteArray bytes;
    QString shown() const { return QString::fromLatin1(bytes); }
    bool operator==(const StoredText& o) const { return bytes == o.bytes; }
};

// A value as the user sees it: stored text that is not UTF-8 as its Latin-1 reading; a date
// and time, or a time, as text in the form a file keeps them.
QVariant shownValue(const QVariant& v);

// Whether bytes are well-formed UTF-8.
bool isUtf8(const char* text, qsizetype length);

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
    // Reads still in progress on the connection are finished first (finishReads).
    template <class F>
    void transaction(F&& body) {
        beginWrite();
        try {
            body();
            commit();
        } catch (...) {
            failedWrite();
            throw;
        }
    }

    // A read that a record set goes on with from the event loop (its keyset statement, which
    // keeps the connection's read transaction open). Writes, and anything else that needs the
    // connection to itself, first run `finish` of each of them.
    void addPendingRead(const void* owner, std::function<void()> finish);
    void removePendingRead(const void* owner);
    void finishReads();

    // Stops whatever the connection runs once `ms` milliseconds have passed, through the engine's
    // progress handler, while the returned object lives; what it stops fails with SQLITE_INTERRUPT
    // and timedOut() tells so. The engine's interrupt (sqlite3_interrupt) stops it the same way.
    class TimeLimit {
    public:
        TimeLimit(Database& db, int ms);
        ~TimeLimit();
        TimeLimit(const TimeLimit&) = delete;
        TimeLimit& operator=(const TimeLimit&) = delete;
        bool timedOut() const { return db_.timedOut_; }

    private:
        Database& db_;
        std::optional<std::chrono::steady_clock::time_point> saved_;
    };

private:
    Database() = default;
    void beginWrite();
    void commit();
    void rollback() noexcept;
    // After a failed write: rolled back, and a full disk noted (see noteFullDisk).
    void failedWrite() noexcept;
    // In WAL mode a full disk can leave the journal holding every free byte, which no checkpoint
    // could then give back: from then on the journal is kept small, and the next write first
    // tries to empty it.
    void noteFullDisk() noexcept;
    static int onBusy(void* self, int attempt);
    static int onProgress(void* self);
    Error translate(int rc, const WriteContext* write, const QString& context) const;
    QStringList referringTables(const WriteContext& write) const;
    QStringList referencedTables(const QString& table) const;
    bool isRuleName(const QString& table, const QString& text) const;
    // The fields of `table` that a rule's expression names, in the table's order.
    QStringList ruleFields(const QString& table, const QString& expression) const;
    sqlite3* db_ = nullptr;
    mutable std::optional<Error> functionError_;
    std::chrono::steady_clock::time_point busySince_;
    std::optional<std::chrono::steady_clock::time_point> deadline_;
    bool timedOut_ = false;
    bool checkpointOwed_ = false;
    std::vector<std::pair<const void*, std::function<void()>>> pendingReads_;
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

    // 1-based; an invalid or null variant binds NULL, StoredText its bytes as text.
    void bind(int index, const QVariant& v);
    void bindAll(const QVariantList& values, int first = 1);
    // True for a row; throws the engine's refusal, `context` naming what was written.
    bool step(const QString& context = QString());
    bool step(const WriteContext& context);
    void reset();
    int columnCount() const;
    QString columnName(int i) const;
    // A text that is not UTF-8 comes back as StoredText.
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

Q_DECLARE_METATYPE(platform::sql::StoredText)
