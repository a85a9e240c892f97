#pragma once
// The record set's engine on a PostgreSQL server: the engine interface of the data library
// (platform/data/engine.h) over the pieces of this folder. It registers for Connects that begin
// with postgresql:// or postgres:// as the library loads (registerEngine, which a program may
// also call itself to be sure the library is linked in).
//
// Record sources. A table (found regardless of letter case, schema-qualified or not) with a
// primary key keeps a keyset of its key and can be changed where the server lets the user
// change it; a SELECT over one table whose columns are that table's is the same; a view, a
// table without a primary key, and any other query (a join, an aggregate) are copied into a
// cursor of the session (Snapshot), which nothing of the user's database holds, and cannot be
// changed. A copy's identities are its rows' positions, numbered apart from every other copy's,
// so that a bookmark of one copy never finds a record of another.
//
// Reading. The first screen of a set's keys comes from one statement on the session (LIMIT of
// a screen and one); a set larger than that reads its keys from a NO SCROLL cursor in a
// read-only REPEATABLE READ transaction on a second session of the same Connect, in steps from
// the event loop, and counts itself in that transaction (the same rows); the second session is
// kept for the next set once the last key is in. The current row is read by its key with one
// prepared statement; a page of rows (a grid's) with one statement for the page.
//
// Writes. Each is one transaction: UPDATE ... WHERE the key is the key read and every other
// column is, as its own type compares it, what was read, RETURNING the key; INSERT ... RETURNING
// the key the server gave; DELETE under the same condition. The record set checks that each
// touched exactly one row. Locks are waited for up to the lock wait (lock_timeout), never longer.
//
// A lost session (the server restarted, the network cut, the session ended by an
// administrator): a read that finds it lost is made again once on a new session; a save's
// transaction that cannot begin is begun again once on a new session; any other statement of a
// transaction the session lost is refused with 3151 naming the server and the database, and the
// record set keeps what was typed.
#include "platform/data/engine.h"
#include "platform/data/postgres/connection.h"

#include <memory>
#include <vector>

namespace platform::sql::postgres {

class PgEngine final : public Engine, public std::enable_shared_from_this<PgEngine> {
public:
    // Connects; throws 3151 naming the server and the database when it cannot be reached.
    static std::shared_ptr<PgEngine> open(const QString& connect, const EngineOptions& options);

    std::shared_ptr<EngineSource> source(const QString& recordSource) override;
    bool readOnly() const override { return options_.readOnly || sessionReadOnly_; }
    QString whyReadOnly() const override;
    void transaction(const std::function<void()>& body) override;
    std::unique_ptr<TimeLimit> limitTime(int ms) override;

    Connection& connection() { return *c_; }
    std::shared_ptr<Connection> session() const { return c_; }
    QString connect() const { return connect_; }
    // A session for reading a keyset in steps: one kept from before, or a new one; given back
    // once its cursor is done (or dropped when its session was lost).
    std::shared_ptr<Connection> borrowReader();
    void giveBack(std::shared_ptr<Connection> c);

    // Runs a read; once more, on a new session, when the first found the session lost.
    template <class F>
    auto reading(F&& read) -> decltype(read()) {
        const int losses = c_->losses();
        try {
            return read();
        } catch (const Error& e) {
            if (e.number() != ErrServerUnreachable || c_->losses() == losses || c_->inTransaction()) throw;
        }
        return read();
    }

private:
    PgEngine() = default;
    QString connect_;
    EngineOptions options_;
    std::shared_ptr<Connection> c_;
    std::vector<std::shared_ptr<Connection>> readers_;
    bool sessionReadOnly_ = false;
};

// Registers the engine for postgresql:// and postgres:// Connects; done as the library loads.
void registerEngine();

}  // namespace platform::sql::postgres
