#pragma once
// The record set's engine: the one seam between Recordset and the database it reads, so that a
// data control whose Connect names a server runs the same record set over PostgreSQL
// (postgres/pg_engine.h) as over a SQLite file (sqlite_engine.h).
//
// What stays in the record set, whatever the engine: the keyset (identities in the set's order,
// found by position), the current record and its pending edit, the conversion of what the user
// typed, the whole-record condition's refusal (3197 naming what changed; a second save keeping
// both users' fields), the steps in which a keyset is read from the event loop and its bounds.
//
// What an engine gives it:
//  - Engine: one open database (a connection). It describes a record source (source()), runs
//    writes as one transaction, limits how long a read may take, and knows whether it can be
//    written and, if not, why. Engines for servers register by the scheme of their Connect
//    (registerEngine) as their library loads; an empty Connect, or one that is no URI, leaves
//    the database to DatabaseName, a SQLite file (openFile).
//  - EngineSource: a record source as that engine sees it, shared by every set opened from it:
//    the fields the set shows, the columns a row is read as (the whole row of its table, so that
//    a save can be conditional on all of it), the identity that tells a row apart, the types the
//    user's typing is converted to, why its rows cannot be changed; the dialect's filters and
//    sorts as its own SQL; the keyset in steps (KeyStream); its rows by identity (RowReader);
//    the conditional writes, each returning what the record set checks (rows touched, the new
//    identities).
#include "platform/data/query_dialect.h"
#include "platform/host/error.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::sql {

class Database;

// How a field's typed text is taken: by the declared type of its column.
enum class FieldType { Any, Text, Integer, Real, Numeric, Boolean, Date, DateTime, Time };

// The values of a row's identity columns.
using Identity = QVariantList;

// Where a KeyStream puts the identities it reads.
class KeySink {
public:
    virtual void appendInt(qint64 key) = 0;
    virtual void append(const Identity& id) = 0;
    virtual qint64 size() const = 0;   // the identities it holds

protected:
    ~KeySink() = default;
};

// A source's rows by identity, with the statement that reads one kept ready.
class RowReader {
public:
    virtual ~RowReader() = default;
    // The row's columns (EngineSource::columns, in order); false when no row has the identity.
    virtual bool read(const Identity& id, QVariantList& row) = 0;
    virtual bool read(qint64 key, QVariantList& row) { return read(Identity{QVariant(qlonglong(key))}, row); }
    // Several rows at once, in the order of `ids`; an empty list for one that is gone.
    virtual void readMany(const std::vector<Identity>& ids, std::vector<QVariantList>& rows) = 0;
};

// The identities of a set's rows in its order, read a step at a time.
class KeyStream {
public:
    virtual ~KeyStream() = default;
    // Up to `rows` more identities into `sink` (all the rest when rows < 0); true once the last
    // one is in. Throws what stops the reading.
    virtual bool read(qint64 rows, KeySink& sink) = 0;
    // How many identities the stream gives in all, where the engine can count them without
    // reading them; nothing otherwise (or when counting fails).
    virtual std::optional<qint64> count() { return std::nullopt; }
    // The rows its identities stand for, where they are its own (a copy made for this set alone)
    // rather than the source's.
    virtual std::unique_ptr<RowReader> ownRows() { return nullptr; }
};

class EngineSource : public std::enable_shared_from_this<EngineSource> {
public:
    virtual ~EngineSource() = default;

    QString table;                // the table (or the copy) as messages name it
    QString context;              // "table 'X'", for the engine's failures
    QStringList fields;           // the names the set shows, in the source's order
    // The columns a row is read as: the fields' first, then the rest of its table's, and any the
    // engine adds to tell a replaced row apart (rowIdColumn). Saves and deletes compare them all.
    QStringList columns;
    std::vector<FieldType> types;   // of each field
    QStringList identity;         // the columns that identify a row
    int rowIdColumn = -1;         // a column that changes when a row is replaced under its key
    bool integral = false;        // every identity is one integer
    bool copy = false;            // the rows are a copy of a query's: they cannot be changed
    // Values come typed as the server keeps them (dates as dates, Booleans as Booleans, numeric
    // as exact decimals) rather than as a file stores them (dates as text, Booleans as 0 and 1).
    bool typedValues = false;
    QString whyReadOnly;          // why its records cannot be changed, whatever the connection

    // A filter in the dialect as a condition; its parameters are the values of placeholders that
    // an engine numbering them numbers from `firstParameter`. Throws 3075.
    virtual Fragment filter(const QString& text, int firstParameter) const = 0;
    // A sort order in the dialect as an ORDER BY list; throws 3075.
    virtual QString order(const QString& sort) const = 0;
    // The identities of the rows that pass every condition of `where` (their parameters in
    // order), in `order`, or the source's own order when it is empty. Throws what the engine
    // refuses.
    virtual std::unique_ptr<KeyStream> keys(const QStringList& where, const QVariantList& params, const QString& order) = 0;
    virtual std::unique_ptr<RowReader> rows() = 0;

    // The conditional writes, run inside Engine::transaction. Each returns what the record set
    // checks: the identities of the rows it wrote (an UPDATE's and an INSERT's), or how many rows
    // it deleted. Written only where the row with `id` still holds, column by column, `read`.
    virtual std::vector<Identity> update(const Identity& id, const std::vector<int>& written, const QVariantList& values,
                                         const QVariantList& read) = 0;
    virtual std::vector<Identity> insert(const std::vector<int>& written, const QVariantList& values) = 0;
    // `key` is the identity as one integer, when the set keeps it so.
    virtual qint64 remove(const Identity& id, const QVariantList& read, std::optional<qint64> key) = 0;
};

struct EngineOptions {
    bool readOnly = false;
    bool exclusive = false;   // a file for this program alone; a server has no such mode
    int lockWaitMs = -1;      // how long to wait for another's lock; -1 for the default
};

class Engine {
public:
    virtual ~Engine() = default;
    // A record source: a table or saved query by name (brackets allowed), or SQL text. Throws
    // 3078 for a name the database lacks, 3075 for SQL it refuses.
    virtual std::shared_ptr<EngineSource> source(const QString& recordSource) = 0;
    // Nothing can be written: as asked for, or because the database cannot be written.
    virtual bool readOnly() const = 0;
    // Why, in words that follow "Cannot update: ".
    virtual QString whyReadOnly() const = 0;
    // Runs `body` as one transaction: committed when it returns, rolled back when it throws.
    virtual void transaction(const std::function<void()>& body) = 0;

    // A read that a set goes on with from the event loop. Writes, and anything else that needs
    // the connection to itself, first run `finish` of each (finishReads). An engine whose reads
    // in steps do not hold its connection keeps none.
    virtual void addPendingRead(const void* owner, std::function<void()> finish) {
        (void)owner;
        (void)finish;
    }
    virtual void removePendingRead(const void* owner) { (void)owner; }
    virtual void finishReads() {}

    // Stops a read of the engine's that takes longer than `ms` while the returned object lives;
    // what it stops fails, and timedOut() says so.
    class TimeLimit {
    public:
        virtual ~TimeLimit() = default;
        virtual bool timedOut() const = 0;
    };
    virtual std::unique_ptr<TimeLimit> limitTime(int ms) = 0;

    // The SQLite file, for code that works on it directly; none on a server.
    virtual std::shared_ptr<Database> fileDatabase() const { return nullptr; }
};

// Whether a Connect names a server (a URI, "scheme://..."), rather than leaving the database to
// DatabaseName; an empty Connect, or one of the classic settings such as "Access" or ";", does not.
bool namesServer(const QString& connect);

// The Connect as it may be shown: any password it holds (the URI's user:password@, a password=
// parameter) replaced by "***".
QString shownConnect(const QString& connect);
// Whether it holds one, so that whoever writes it into a form file can be warned.
bool connectHoldsPassword(const QString& connect);

// Engines for servers, by the scheme of their URIs ("postgresql", "postgres"). An engine's library
// registers its engine as it loads; openServer loads it the first time a Connect names its scheme
// (libtavrion_postgres.so.1, beside this library), so that a program that reads only files never
// loads a server's client library.
using EngineFactory = std::function<std::shared_ptr<Engine>(const QString& connect, const EngineOptions& options)>;
void registerEngine(const QStringList& schemes, EngineFactory factory);
bool hasEngineFor(const QString& connect);

// The engine of a server Connect; throws 3151 when no engine can be loaded for its scheme, and
// what the engine throws when the server cannot be reached.
std::shared_ptr<Engine> openServer(const QString& connect, const EngineOptions& options);
// A SQLite file (sql::Database::open).
std::shared_ptr<Engine> openFile(const QString& path, const EngineOptions& options);

// The bounds on reading a record source, read from the environment as a set opens so that a
// program, or a test, may change them: TAVRION_MAX_RECORDS, the most records a copied record
// source may give (default 10,000,000), and TAVRION_READ_WAIT_S, the longest one read of the
// engine may take while a set is read, filtered or sorted (default 60 s).
qint64 maxCopiedRecords();
int readWaitMs();
Error tooManyRecords(qint64 limit);
Error readTooLong(int ms);

}  // namespace platform::sql
