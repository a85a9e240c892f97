#include "platform/data/postgres/cursors.h"

#include "platform/host/error.h"

#include <QCoreApplication>
#include <atomic>

namespace platform::sql::postgres {

KeysetCursor::KeysetCursor(const QString& connect, Connection::Options options, const QString& select, const QVariantList& params) {
    options.readOnly = true;
    c_ = Connection::open(connect, options);
    c_->begin("ISOLATION LEVEL REPEATABLE READ READ ONLY");
    try {
        // The planner is told that the first rows matter most.
        c_->exec(QStringLiteral("SET LOCAL cursor_tuple_fraction TO 0.01"));
        c_->exec(QStringLiteral("DECLARE tavrion_keyset NO SCROLL CURSOR FOR ") + select, params);
    } catch (...) {
        c_->rollback();
        throw;
    }
}

KeysetCursor::~KeysetCursor() {
    if (!done_) c_->rollback();
}

std::vector<QVariantList> KeysetCursor::next(int max) {
    std::vector<QVariantList> out;
    if (done_ || max <= 0) return out;
    Result r;
    try {
        r = c_->exec(QStringLiteral("FETCH FORWARD %1 FROM tavrion_keyset").arg(max));
    } catch (...) {
        done_ = true;
        c_->rollback();
        throw;
    }
    out.reserve(size_t(r.rows()));
    for (int i = 0; i < r.rows(); ++i) {
        QVariantList key;
        for (int col = 0; col < r.columns(); ++col) key << r.value(i, col);
        out.push_back(std::move(key));
    }
    if (r.rows() < max) {
        done_ = true;
        c_->commit();
    }
    return out;
}

Snapshot::Snapshot(std::shared_ptr<Connection> c, const QString& select, const QVariantList& params) : c_(std::move(c)) {
    static std::atomic<int> serial{0};
    name_ = QStringLiteral("tavrion_snapshot_%1").arg(++serial);
    // WITH HOLD keeps the rows once the transaction that made them ends.
    c_->transaction([&] { c_->exec(QStringLiteral("DECLARE %1 SCROLL CURSOR WITH HOLD FOR ").arg(name_) + select, params); });
    losses_ = c_->losses();
    rows_ = c_->exec(QStringLiteral("MOVE FORWARD ALL IN %1").arg(name_)).affected();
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
