#pragma once
// The PostgreSQL tests' server: the database of TAVRION_TEST_PG (scripts/pg-test-server), in
// which each test program makes a database of its own, and each test starts with an empty public
// schema and no other.
// Set-up and read-back go through libpq directly, apart from the code under test.
#include "common/pg_server.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <memory>
#include <string>

namespace pgtest {

inline QString serverUri() { return tavtest::testServer(); }

// Skips a test without a server, saying so; fails it where a server is required.
#define PG_REQUIRE_SERVER()                                                                                  \
    do {                                                                                                     \
        if (pgtest::serverUri().isEmpty()) {                                                                 \
            if (!qEnvironmentVariableIsEmpty("TAVRION_REQUIRE_PG"))                                          \
                FAIL() << "TAVRION_TEST_PG is not set: scripts/test starts a PostgreSQL server for these tests"; \
            GTEST_SKIP() << "no PostgreSQL server: set TAVRION_TEST_PG (scripts/pg-test-server start)";        \
        }                                                                                                    \
    } while (0)

using Conn = tavtest::PgConn;

inline Conn connectRaw(const QString& uri) { return tavtest::pgConnect(uri); }

// Runs SQL (several statements allowed); fails the test when the server refuses it.
inline void exec(PGconn* c, const QString& sql) { tavtest::pgExec(c, sql); }

// The first column of every row, as text ("NULL" for Null).
inline QStringList column(PGconn* c, const QString& sql) {
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    QStringList out;
    EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQresultErrorMessage(r);
    for (int i = 0; i < PQntuples(r); ++i)
        out << (PQgetisnull(r, i, 0) ? QStringLiteral("NULL") : QString::fromUtf8(PQgetvalue(r, i, 0)));
    PQclear(r);
    return out;
}

using tavtest::withDatabase;

// A query parameter of the server's URI ("host", "port", "user").
inline QString uriParameter(const QString& uri, const QString& key) {
    const qsizetype q = uri.indexOf(u'?');
    if (q < 0) return {};
    for (const QString& kv : uri.mid(q + 1).split(u'&')) {
        const qsizetype eq = kv.indexOf(u'=');
        if (kv.left(eq) == key) return kv.mid(eq + 1);
    }
    return {};
}

// This program's database, made on first use and dropped at exit.
class Database {
public:
    static const QString& uri() {
        static Database instance;
        return instance.uri_;
    }
    ~Database() {
        if (name_.isEmpty()) return;
        Conn admin(PQconnectdb(serverUri().toUtf8().constData()), &PQfinish);
        PQclear(PQexec(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_).toUtf8().constData()));
    }

private:
    Database() {
        name_ = QStringLiteral("tavrion_t%1").arg(QCoreApplication::applicationPid());
        Conn admin = connectRaw(serverUri());
        exec(admin.get(), QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(name_));
        exec(admin.get(), QStringLiteral("CREATE DATABASE \"%1\"").arg(name_));
        uri_ = withDatabase(serverUri(), name_);
    }
    QString name_, uri_;
};

// A test over this program's database with a fresh public schema, and a connection of its own.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        PG_REQUIRE_SERVER();
        uri = Database::uri();
        raw = std::make_unique<Conn>(connectRaw(uri));
        // Every schema a test made goes, public comes back empty.
        for (const QString& schema : column(raw->get(), QStringLiteral("SELECT quote_ident(nspname) FROM pg_namespace WHERE nspname "
                                                                       "NOT LIKE 'pg\\_%' AND nspname <> 'information_schema'")))
            exec(raw->get(), QStringLiteral("DROP SCHEMA %1 CASCADE").arg(schema));
        exec(raw->get(), QStringLiteral("CREATE SCHEMA public"));
    }
    void run(const QString& sql) { exec(raw->get(), sql); }
    QStringList query(const QString& sql) { return column(raw->get(), sql); }

    QString uri;
    std::unique_ptr<Conn> raw;
};

}  // namespace pgtest
