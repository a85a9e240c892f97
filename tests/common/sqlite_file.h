#pragma once
// SQLite files that tests make in temporary directories, and read back through connections of
// their own, apart from the code under test.
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>

namespace tavtest {

inline void execSql(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}
inline void execSql(const QString& path, const QString& sql) { execSql(path, sql.toUtf8().constData()); }

// One value read by a connection of its own, as text ("NULL" for NULL, "<none>" for no row).
inline QString queryText(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_stmt* st = nullptr;
    QString out = QStringLiteral("<error>");
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        out = QStringLiteral("<none>");
        if (sqlite3_step(st) == SQLITE_ROW)
            out = sqlite3_column_type(st, 0) == SQLITE_NULL
                      ? QStringLiteral("NULL")
                      : QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// A test over a file of its own, `path`, in a temporary directory: made from `schema` before
// each test (or left to the test when there is none).
class SqliteFileTest : public ::testing::Test {
protected:
    explicit SqliteFileTest(QString fileName, const char* schema = nullptr) : fileName_(std::move(fileName)), schema_(schema) {}
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(fileName_);
        if (schema_) execSql(path, schema_);
    }
    // What the file holds now, read apart from the code under test.
    QString stored(const char* sql) const { return queryText(path, sql); }

    QTemporaryDir dir;
    QString path;

private:
    QString fileName_;
    const char* schema_;
};

}  // namespace tavtest
