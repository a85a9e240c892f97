#include "platform/data/postgres/cursors.h"

#include "platform/host/error.h"

#include <QCoreApplication>
#include <atomic>

namespace platform::sql::postgres {

KeysetCursor::KeysetCursor(const QString& connect, Connection::Options options, const QString& select, const QVariantList& params) {
    options.readOnly = true;
    c_ = Connection::open(connect, options);
    declare(select, params, 0);
}

KeysetCursor::KeysetCursor(std::shared_ptr<Connection> c, const QString& select, const QVariantList& params, int timeoutMs)
    : c_(std::move(c)) {
    declare(select, params, timeoutMs);
}

void KeysetCursor::declare(const QString& select, const QVariantList& params, int timeoutMs) {
    // The planner is told that the first rows matter most.
    QStringList settings{QStringLiteral("cursor_tuple_fraction TO 0.01")};
    if (timeoutMs > 0) settings << QStringLiteral("statement_timeout TO ") + QString::number(timeoutMs);
    c_->begin("ISOLATION LEVEL REPEATABLE READ READ ONLY", settings);
    try {
        c_->exec(QStringLiteral("DECLARE tavrion_keyset NO SCROLL CURSOR FOR ") + select, params);
    } catch (...) {
        c_->rollback();
        throw;
    }
}

Result KeysetCursor::exec(const QString& sql, const QVariantList& params) {
    if (done_) return Result();
    // A refusal ends the transaction, and the cursor's next fetch says so rather than end early.
    return c_->exec(sql, params);
}

KeysetCursor::~KeysetCursor() {
    if (!done_) c_->rollback();
}

Result KeysetCursor::fetch(int max) {
    if (done_ || max <= 0) return Result();
    Result r;
    try {
        r = c_->exec(QStringLiteral("FETCH FORWARD %1 FROM tavrion_keyset").arg(max));
    } catch (...) {
        done_ = true;
        c_->rollback();
        throw;
    }
    if (r.rows() < max) {
        done_ = true;
        c_->commit();
    }
    return r;
}

std::vector<QVariantList> KeysetCursor::next(int max) {
    std::vector<QVariantList> out;
    const Result r = fetch(max);
    out.reserve(size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        QVariantList key;
        for (int col = 0; col < r.columns(); ++col) key << r.value(i, col);
        out.push_back(std::move(key));
    }
    return out;
}

Snapshot::Snapshot(std::shared_ptr<Connection> c, const QString& select, const QVariantList& params, int timeoutMs)
    : c_(std::move(c)) {
    static std::atomic<int> serial{0};
    name_ = QStringLiteral("tavrion_snapshot_%1").arg(++serial);
    // WITH HOLD keeps the rows once the transaction that made them ends; the transaction is
    // read-only, so the query can change nothing. The query runs to its end inside it, where the
    // time limit stops it: the commit, which keeps the rows, cannot be stopped.
    QStringList settings;
    if (timeoutMs > 0) settings << QStringLiteral("statement_timeout TO ") + QString::number(timeoutMs);
    c_->begin("READ ONLY", settings);
    try {
        c_->exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR ").arg(name_) + select, params);
        rows_ = c_->exec(QStringLiteral("MOVE FORWARD ALL IN %1").arg(name_)).affected();
        c_->commit();
    } catch (...) {
        c_->rollback();
        throw;
    }
    losses_ = c_->losses();
}

Snapshot::~Snapshot() {
    if (c_->losses() != losses_) return;
    try {
        c_->exec(QStringLiteral("CLOSE %1").arg(name_));
    } catch (const Error&) {
        // A server gone since takes the cursor with it.
    }
}

Result Snapshot::rows(qint64 first, int count) {
    if (c_->losses() != losses_)
        throw c_->unreachable(QCoreApplication::translate("platform::Postgres", "the copy of the records was lost with the connection"));
    if (first < 0) count += int(first), first = 0;
    if (count <= 0 || first >= rows_) return Result();
    // Before the row wanted, then forward: one statement's worth of rows whatever the position.
    c_->exec(QStringLiteral("MOVE ABSOLUTE %1 IN %2").arg(first).arg(name_));
    return c_->exec(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(name_));
}

}  // namespace platform::sql::postgres
