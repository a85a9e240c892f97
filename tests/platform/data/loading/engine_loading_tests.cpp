// The server's engine is loaded only when a Connect names a server: a program whose forms read
// files never maps the server's client library, and one that opens a server Connect loads the
// engine by itself. A program of its own, linking the data library alone.
#include "common/sqlite_file.h"

#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"
#include "platform/host/form.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Whether a library whose file name starts so is mapped into this process.
bool mapped(const char* name) {
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    const QByteArray all = maps.readAll();
    return all.contains(QByteArray("/") + name);
}

TEST(EngineLoading, AFileLoadsNoServerLibraryAndAServerConnectLoadsItsEngine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    tavtest::execSql(dir.filePath(QStringLiteral("t.sqlite")), "CREATE TABLE T (ID INTEGER PRIMARY KEY, Nome TEXT); INSERT INTO T VALUES (1, 'uno')");
    platform::Form form;
    form.setDirectory(dir.path());
    auto* data = form.add<platform::Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("t.sqlite"));
    data->setRecordSource(QStringLiteral("T"));
    data->Refresh();
    ASSERT_TRUE(data->recordset());
    EXPECT_FALSE(mapped("libpq.so"));
    EXPECT_FALSE(mapped("libtavrion_postgres.so"));

    // A scheme no engine has: told, naming it.
    data->setConnect(QStringLiteral("mysql://db.example/rubrica"));
    try {
        data->Refresh();
        ADD_FAILURE();
    } catch (const platform::Error& e) {
        EXPECT_EQ(e.number(), platform::ErrServerUnreachable);
        EXPECT_TRUE(e.description().contains(QLatin1String("'mysql://'"))) << qPrintable(e.description());
    }

    const QString server = qEnvironmentVariable("TAVRION_TEST_PG");
    if (server.isEmpty()) {
        if (!qEnvironmentVariableIsEmpty("TAVRION_REQUIRE_PG")) FAIL() << "TAVRION_TEST_PG is not set: scripts/test starts a PostgreSQL server";
        GTEST_SKIP() << "no PostgreSQL server: set TAVRION_TEST_PG (scripts/pg-test-server start)";
    }
    data->setConnect(server);
    data->setRecordSource(QStringLiteral("SELECT 1 AS uno"));
    data->Refresh();
    ASSERT_TRUE(data->recordset());
    EXPECT_EQ(data->recordset()->value(0).toInt(), 1);
    EXPECT_TRUE(mapped("libtavrion_postgres.so"));
    EXPECT_TRUE(mapped("libpq.so"));
}

}  // namespace
