#pragma once
// Reading a large set from the server a step at a time.
//
// KeysetCursor: the identities of a set's rows in its order, from a cursor inside a read-only
// REPEATABLE READ transaction on a connection of its own, so that the first page comes at once
// (when the order can be read from an index; otherwise after the server's sort) and the
// connection that saves keeps no snapshot or transaction open while the user types. The keys
// are those of one moment; the transaction ends when the last key is read or the cursor goes.
//
// Snapshot: the rows of a source that cannot be edited (a join, an aggregate), copied once
// into a cursor WITH HOLD of the session, which keeps the copy on the server side; rows are
// read by position. Nothing is created in the database.
#include "platform/data/postgres/connection.h"

#include <QString>
#include <QVariantList>
#include <memory>
#include <vector>

namespace platform::sql::postgres {

class KeysetCursor {
public:
    // `select` gives the identity columns only, in the set's order (its ORDER BY ending with
    // the identity, so that the order is total).
    KeysetCursor(const QString& connect, Connection::Options options, const QString& select, const QVariantList& params);
    // The same on a connection of the caller's, which no other statement uses meanwhile; each
    // statement of the cursor's transaction stops after `timeoutMs` (0: never).
    KeysetCursor(std::shared_ptr<Connection> c, const QString& select, const QVariantList& params, int timeoutMs = 0);
    ~KeysetCursor();
    KeysetCursor(const KeysetCursor&) = delete;
    KeysetCursor& operator=(const KeysetCursor&) = delete;

    // Up to `max` more identities, in order; fewer (or none) once the last is read.
    std::vector<QVariantList> next(int max);
    // The same as the server's rows, one identity column after another.
    Result fetch(int max);
    bool done() const { return done_; }
    // A statement in the cursor's transaction, which sees what the cursor sees (a count of the
    // same rows); nothing once the last key is read.
    Result exec(const QString& sql, const QVariantList& params);
    Connection& connection() const { return *c_; }

private:
    void declare(const QString& select, const QVariantList& params, int timeoutMs);
    std::shared_ptr<Connection> c_;
    bool done_ = false;
};

class Snapshot {
public:
    // Runs `select` once and keeps its rows, in a read-only transaction whose statements stop
    // after `timeoutMs` (0: never); throws what the server refuses.
    Snapshot(std::shared_ptr<Connection> c, const QString& select, const QVariantList& params, int timeoutMs = 0);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    qint64 rowCount() const { return rows_; }
    // The rows at positions first .. first+count-1 (from 0), clamped to the copy.
    Result rows(qint64 first, int count);
    // A lost server takes the copy with it: reading it then fails with 3151.
    QString cursorName() const { return name_; }

private:
    std::shared_ptr<Connection> c_;
    QString name_;
    qint64 rows_ = 0;
    int losses_ = 0;
};

}  // namespace platform::sql::postgres
