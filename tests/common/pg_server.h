#pragma once
// The test server of the PostgreSQL tests (TAVRION_TEST_PG, started by scripts/pg-test-server):
// its URI, connections to it and statements run on them, over libpq alone.
#include <QString>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>

namespace tavtest {

inline QString testServer() { return qEnvironmentVariable("TAVRION_TEST_PG"); }

// A server's libpq connection, closed when it goes.
using PgConn = std::unique_ptr<PGconn, decltype(&PQfinish)>;

inline PgConn pgConnect(const QString& uri) {
    PgConn c(PQconnectdb(uri.toUtf8().constData()), &PQfinish);
    EXPECT_EQ(PQstatus(c.get()), CONNECTION_OK) << PQerrorMessage(c.get());
    // The server's remarks (a DROP ... CASCADE's list) are no concern of a test.
    PQsetNoticeProcessor(c.get(), [](void*, const char*) {}, nullptr);
    return c;
}

// Runs SQL (several statements allowed); fails the test when the server refuses it.
inline bool pgExec(PGconn* c, const QString& sql) {
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const ExecStatusType s = PQresultStatus(r);
    const bool ok = s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    EXPECT_TRUE(ok) << PQresultErrorMessage(r) << " in " << sql.toStdString();
    PQclear(r);
    return ok;
}

// The URI of another database of the same server.
inline QString withDatabase(const QString& uri, const QString& db) {
    QString out = uri;
    const qsizetype start = out.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = out.indexOf(u'/', start);
    const qsizetype query = out.indexOf(u'?', slash);
    out.replace(slash + 1, (query < 0 ? out.size() : query) - slash - 1, db);
    return out;
}

}  // namespace tavtest
