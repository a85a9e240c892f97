#pragma once
// The record set's engine over a SQLite file (sql::Database): what the record set has always
// done there. A table's row is identified by its primary key, or by the file's row number where
// it has none; a query over one table keeps that table's identities; any other query, a saved
// query and a table that tells no row apart are copied, row by row in their order, into a
// temporary table of the connection, numbered from 1. A set in its table's own order reads its
// identities in chunks, each after the last row number read, so that no read transaction stays
// open between steps; any other order is the engine's to make whole, and is read at once.
#include "platform/data/database.h"
#include "platform/data/engine.h"

#include <memory>

namespace platform::sql {

class SqliteEngine final : public Engine {
public:
    explicit SqliteEngine(std::shared_ptr<Database> db);

    std::shared_ptr<EngineSource> source(const QString& recordSource) override;
    bool readOnly() const override { return db_->readOnly(); }
    QString whyReadOnly() const override;
    void transaction(const std::function<void()>& body) override { db_->transaction(body); }
    void addPendingRead(const void* owner, std::function<void()> finish) override { db_->addPendingRead(owner, std::move(finish)); }
    void removePendingRead(const void* owner) override { db_->removePendingRead(owner); }
    void finishReads() override { db_->finishReads(); }
    std::unique_ptr<TimeLimit> limitTime(int ms) override;
    std::shared_ptr<Database> fileDatabase() const override { return db_; }

private:
    std::shared_ptr<Database> db_;
};

// The declared type of a file's column as the record set converts what is typed into it: the
// engine's affinity rules, in their order; of the numeric rest, Booleans and dates.
FieldType fileFieldType(const QString& declared);

}  // namespace platform::sql
