// The connection: Connect URIs and their passwords, libpq's environment, the server going
// away, and the values as they come back.
#include "pg_fixture.h"

#include "platform/data/decimal.h"
#include "platform/data/postgres/connect_string.h"
#include "platform/data/postgres/connection.h"
#include "platform/host/error.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace platform;
using namespace platform::sql::postgres;
using platform::sql::Decimal;

namespace {

// An environment variable set for a scope and put back after it.
class EnvScope {
public:
    EnvScope(const char* name, const QByteArray& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    ~EnvScope() {
        if (had_) qputenv(name_, old_);
        else qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

Error openError(const QString& connect) {
    try {
        Connection::open(connect);
    } catch (const Error& e) {
        return e;
    }
    return Error(0, QStringLiteral("no error"));
}

}  // namespace

TEST(ConnectString, TellsWhetherAPasswordIsHeldAndHidesIt) {
    struct Case { const char* connect; bool holds; const char* redacted; QStringList secrets; };
    const Case cases[] = {
        {"postgresql:///rubrica?host=/run/postgresql", false, "postgresql:///rubrica?host=/run/postgresql", {}},
        {"postgresql://clerk@db.example/rubrica?sslmode=require", false, "postgresql://clerk@db.example/rubrica?sslmode=require", {}},
        {"postgresql://clerk:s3cr%40t@db.example:5433/rubrica", true, "postgresql://clerk:***@db.example:5433/rubrica",
         {QStringLiteral("s3cr%40t"), QStringLiteral("s3cr@t")}},
        {"postgres://db.example/rubrica?user=clerk&password=hunter2&sslmode=require", true,
         "postgres://db.example/rubrica?user=clerk&password=***&sslmode=require", {QStringLiteral("hunter2")}},
        {"host=db dbname=rubrica password='a b\\'c' user=clerk", true, "host=db dbname=rubrica password=*** user=clerk",
         {QStringLiteral("a b\\'c")}},
        {"postgresql://clerk:pw@[::1]:5432/rubrica", true, "postgresql://clerk:***@[::1]:5432/rubrica", {QStringLiteral("pw")}},
    };
    for (const Case& c : cases) {
        const QString connect = QString::fromUtf8(c.connect);
        SCOPED_TRACE(c.connect);
        EXPECT_EQ(holdsPassword(connect), c.holds);
        EXPECT_EQ(redactedConnect(connect), QString::fromUtf8(c.redacted));
        EXPECT_EQ(passwordsIn(connect), c.secrets);
    }
    EXPECT_TRUE(isServerConnect(QStringLiteral("postgresql:///rubrica")));
    EXPECT_TRUE(isServerConnect(QStringLiteral(" PostgreSQL://db/rubrica")));
    EXPECT_FALSE(isServerConnect(QString()));
    EXPECT_FALSE(isServerConnect(QStringLiteral(";pwd=x")));
    EXPECT_FALSE(isServerConnect(QStringLiteral("rubrica.sqlite")));
    EXPECT_EQ(redacted(QStringLiteral("failed for hunter2 and hunter2"), {QStringLiteral("hunter2")}),
              QStringLiteral("failed for *** and ***"));
}

TEST(Connection, AnUnreachableServerIsNamedWithItsDatabaseButNeverThePassword) {
    // Nothing listens on port 1 of the loopback: the connection is refused at once.
    const Error e = openError(QStringLiteral("postgresql://clerk:TopSecret99@127.0.0.1:1/rubrica?connect_timeout=3"));
    EXPECT_EQ(e.number(), ErrServerUnreachable);
    EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be reached"))) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(QStringLiteral("127.0.0.1:1"))) << e.description().toStdString();
    EXPECT_TRUE(e.description().contains(QStringLiteral("'rubrica'"))) << e.description().toStdString();
    EXPECT_FALSE(e.description().contains(QStringLiteral("TopSecret99")));
    EXPECT_FALSE(QString::fromUtf8(e.what()).contains(QStringLiteral("TopSecret99")));
}

class ConnectionTest : public pgtest::ServerTest {};

TEST_F(ConnectionTest, OpensOverTheSocketAndNamesTheServer) {
    const auto c = Connection::open(uri);
    EXPECT_TRUE(c->serverName().contains(pgtest::uriParameter(uri, QStringLiteral("host"))));
    EXPECT_TRUE(c->serverName().endsWith(u':' + pgtest::uriParameter(uri, QStringLiteral("port"))));
    EXPECT_EQ(c->databaseName(), pgtest::Database::uri().section(u'/', 3).section(u'?', 0, 0));
    EXPECT_EQ(c->textCollation(), QStringLiteral("it-x-icu"));
    EXPECT_EQ(c->exec(QStringLiteral("SHOW client_encoding")).text(0, 0), QStringLiteral("UTF8"));
}

TEST_F(ConnectionTest, LibpqsEnvironmentFillsWhatTheUriLeavesOut) {
    const QString db = uri.section(u'/', 3).section(u'?', 0, 0);
    EnvScope host("PGHOST", pgtest::uriParameter(uri, QStringLiteral("host")).toUtf8());
    EnvScope port("PGPORT", pgtest::uriParameter(uri, QStringLiteral("port")).toUtf8());
    EnvScope user("PGUSER", pgtest::uriParameter(uri, QStringLiteral("user")).toUtf8());
    EnvScope database("PGDATABASE", db.toUtf8());
    EXPECT_EQ(Connection::open(QStringLiteral("postgresql://"))->databaseName(), db);
    EXPECT_EQ(Connection::open(QStringLiteral("postgresql:///") + db)->exec(QStringLiteral("SELECT current_user")).text(0, 0),
              pgtest::uriParameter(uri, QStringLiteral("user")));
}

// Over TCP the test server asks for a password: from the password file, or from the URI.
TEST_F(ConnectionTest, APasswordComesFromThePasswordFileOrTheUri) {
    run(QStringLiteral("DROP ROLE IF EXISTS pw_clerk; CREATE ROLE pw_clerk LOGIN PASSWORD 'S3cr:t@pw'"));
    const QString port = pgtest::uriParameter(uri, QStringLiteral("port"));
    const QString db = uri.section(u'/', 3).section(u'?', 0, 0);
    const QString tcp = QStringLiteral("postgresql://pw_clerk@127.0.0.1:%1/%2").arg(port, db);
    QTemporaryDir home;
    const QString passfile = home.filePath(QStringLiteral("pgpass"));
    {
        QFile f(passfile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("127.0.0.1:%1:*:pw_clerk:S3cr\\:t@pw\n").arg(port).toUtf8());
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }
    {
        EnvScope file("PGPASSFILE", passfile.toUtf8());
        EXPECT_EQ(Connection::open(tcp)->exec(QStringLiteral("SELECT current_user")).text(0, 0), QStringLiteral("pw_clerk"));
    }
    EnvScope none("PGPASSFILE", home.filePath(QStringLiteral("none")).toUtf8());
    const Error missing = openError(tcp);
    EXPECT_EQ(missing.number(), ErrServerUnreachable);
    EXPECT_TRUE(missing.description().contains(QStringLiteral("password file"))) << missing.description().toStdString();
    EXPECT_TRUE(missing.description().contains(QStringLiteral("'pw_clerk'")));

    EXPECT_EQ(Connection::open(QStringLiteral("postgresql://pw_clerk:S3cr%3At%40pw@127.0.0.1:%1/%2").arg(port, db))
                  ->exec(QStringLiteral("SELECT 1")).text(0, 0), QStringLiteral("1"));
    const Error wrong = openError(QStringLiteral("postgresql://pw_clerk:Wr0ngPassw0rd@127.0.0.1:%1/%2").arg(port, db));
    EXPECT_EQ(wrong.number(), ErrServerUnreachable);
    EXPECT_TRUE(wrong.description().contains(QStringLiteral("127.0.0.1"))) << wrong.description().toStdString();
    EXPECT_FALSE(wrong.description().contains(QStringLiteral("Wr0ngPassw0rd")));
    run(QStringLiteral("DROP ROLE pw_clerk"));
}

// An administrator ends the session: the statement that finds out says the server cannot be
// reached; the next one connects again by itself.
TEST_F(ConnectionTest, ASessionEndedByTheServerIsReportedAndTheNextStatementReconnects) {
    run(QStringLiteral("CREATE TABLE t (n integer)"));
    const auto c = Connection::open(uri);
    const QString pid = c->exec(QStringLiteral("SELECT pg_backend_pid()")).text(0, 0);
    run(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
    try {
        c->exec(QStringLiteral("INSERT INTO t VALUES ($1)"), {1});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrServerUnreachable);
        EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be reached"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(u'\'' + c->databaseName() + u'\'')) << e.description().toStdString();
    }
    c->exec(QStringLiteral("INSERT INTO t VALUES ($1)"), {2});
    EXPECT_EQ(c->reconnects(), 1);
    EXPECT_NE(c->exec(QStringLiteral("SELECT pg_backend_pid()")).text(0, 0), pid);
    EXPECT_EQ(query(QStringLiteral("SELECT n FROM t")), QStringList{QStringLiteral("2")});
}

// Inside a transaction the loss takes the transaction with it: what follows in it is refused
// rather than run on a new session, and nothing of it is kept.
TEST_F(ConnectionTest, AStatementOfALostTransactionIsNotRunOnANewSession) {
    run(QStringLiteral("CREATE TABLE t (n integer)"));
    const auto c = Connection::open(uri);
    bool refused = false;
    EXPECT_THROW(c->transaction([&] {
        c->exec(QStringLiteral("INSERT INTO t VALUES (1)"));
        run(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(c->exec(QStringLiteral("SELECT pg_backend_pid()")).text(0, 0)));
        try {
            c->exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        } catch (const Error& e) {
            refused = e.number() == ErrServerUnreachable;
        }
        c->exec(QStringLiteral("INSERT INTO t VALUES (3)"));
    }), Error);
    EXPECT_TRUE(refused);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM t")), QStringList{QStringLiteral("0")});
    c->exec(QStringLiteral("INSERT INTO t VALUES (4)"));
    EXPECT_EQ(query(QStringLiteral("SELECT n FROM t")), QStringList{QStringLiteral("4")});
}

TEST_F(ConnectionTest, TheSessionIsSetUpWithoutCreatingAnything) {
    const QString objects = QStringLiteral(
        "SELECT (SELECT count(*) FROM pg_class) + (SELECT count(*) FROM pg_proc) + (SELECT count(*) FROM pg_collation) "
        "+ (SELECT count(*) FROM pg_type)");
    const QStringList before = query(objects);
    const auto c = Connection::open(uri);
    c->exec(QStringLiteral("SELECT 1"));
    EXPECT_EQ(query(objects), before);
}

TEST_F(ConnectionTest, ValuesComeBackTypedAndNumericExactly) {
    run(QStringLiteral("CREATE TABLE v (n numeric(40, 18), i integer, b bigint, f double precision, ok boolean, d date, "
                       "ts timestamp, tz timestamptz, raw bytea, t text)"));
    const auto c = Connection::open(uri);
    const Decimal big = *Decimal::fromString(u"12345678901234567890.123456789012345678");
    const QByteArray bytes("\0\x01'\\\xff", 5);
    const QDateTime local(QDate(2024, 2, 29), QTime(13, 45, 30, 250));
    const QDateTime utc(QDate(2024, 1, 31), QTime(23, 0), Qt::UTC);
    const QString text = QStringLiteral("D'Angelo \"x\" $1 ✓ 😀");
    c->exec(QStringLiteral("INSERT INTO v VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)"),
            {QVariant::fromValue(big), 42, qlonglong(9007199254740993), 0.1, true, QDate(2024, 2, 29), local, utc, bytes, text});
    c->exec(QStringLiteral("INSERT INTO v (n) VALUES ($1)"), {QVariant()});
    const Result r = c->exec(QStringLiteral("SELECT * FROM v ORDER BY n NULLS LAST"));
    ASSERT_EQ(r.rows(), 2);
    EXPECT_EQ(r.value(0, 0).metaType(), QMetaType::fromType<Decimal>());
    EXPECT_EQ(r.value(0, 0).toString(), QStringLiteral("12345678901234567890.123456789012345678"));
    EXPECT_EQ(r.value(0, 1), QVariant(qlonglong(42)));
    EXPECT_EQ(r.value(0, 2), QVariant(qlonglong(9007199254740993)));
    EXPECT_EQ(r.value(0, 3), QVariant(0.1));
    EXPECT_EQ(r.value(0, 4), QVariant(true));
    EXPECT_EQ(r.value(0, 5), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(r.value(0, 6).toDateTime(), local);
    EXPECT_EQ(r.value(0, 7).toDateTime().toUTC(), utc);
    EXPECT_EQ(r.value(0, 8), QVariant(bytes));
    EXPECT_EQ(r.value(0, 9), QVariant(text));
    for (int col = 0; col < r.columns(); ++col) EXPECT_FALSE(r.value(1, col).isValid()) << col;
    // Sums of decimals stay exact; the scale the server gives is kept.
    EXPECT_EQ(c->exec(QStringLiteral("SELECT $1::numeric + $2::numeric"), {QVariant::fromValue(*Decimal::fromString(u"0.1")),
                                                                            QVariant::fromValue(*Decimal::fromString(u"0.2"))})
                  .value(0, 0).toString(), QStringLiteral("0.3"));
    EXPECT_EQ(c->exec(QStringLiteral("SELECT 12.50::numeric(6, 2)")).value(0, 0).toString(), QStringLiteral("12.50"));
}

TEST(Decimal, KeepsItsDigitsAndComparesByValue) {
    struct Case { const char* in; const char* out; };
    const Case cases[] = {{"12.50", "12.50"}, {"+3", "3"}, {".5", "0.5"}, {"-0.0", "0.0"}, {"1e3", "1000"},
                          {"1.5E-3", "0.0015"}, {"007", "7"}, {"nan", "NaN"}, {"-12", "-12"}};
    for (const Case& c : cases) {
        const auto d = Decimal::fromString(QString::fromUtf8(c.in));
        ASSERT_TRUE(d) << c.in;
        EXPECT_EQ(d->toString(), QString::fromUtf8(c.out)) << c.in;
    }
    for (const char* bad : {"", "abc", "1.2.3", "1e", "--1", "1 2"}) EXPECT_FALSE(Decimal::fromString(QString::fromUtf8(bad))) << bad;
    auto d = [](const char* t) { return *Decimal::fromString(QString::fromUtf8(t)); };
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_TRUE(d("-2") < d("-1.99"));
    EXPECT_TRUE(d("9.99") < d("10"));
    EXPECT_TRUE(d("0.1") < d("0.10000000000000000001"));
    EXPECT_TRUE(d("99999999999999999999") < d("NaN"));
    EXPECT_EQ(d("0"), d("-0"));
    EXPECT_EQ(QVariant::fromValue(d("12.50")).toString(), QStringLiteral("12.50"));
    EXPECT_DOUBLE_EQ(QVariant::fromValue(d("12.5")).toDouble(), 12.5);
}
