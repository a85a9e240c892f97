// The record set over the server's engine: exact values of the server's types, new keys the
// server gives, names found regardless of case, sources that cannot be changed, large sets read
// in steps, and nothing created in the user's database.
#include "pg_fixture.h"

#include "platform/data/decimal.h"
#include "platform/data/engine.h"
#include "platform/data/postgres/pg_engine.h"
#include "platform/data/recordset.h"
#include "platform/host/error.h"

#include <QDate>
#include <QElapsedTimer>
#include <QLocale>
#include <QScopeGuard>

using namespace platform;

namespace {

class ServerRecordsetTest : public pgtest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        sql::postgres::registerEngine();
    }
    std::shared_ptr<Recordset> open(const QString& source, bool readOnly = false) {
        if (!engine) engine = sql::openServer(uri, {});
        return Recordset::open(engine, source, readOnly);
    }
    // The error a call ends in; 0 for none.
    template <class F>
    static int errorOf(F&& f, QString* text = nullptr) {
        try {
            f();
        } catch (const Error& e) {
            if (text) *text = e.description();
            return e.number();
        }
        return 0;
    }
    std::shared_ptr<sql::Engine> engine;
};

// Every type a form shows: read, left as it is while another field is saved (no false
// refusal: the whole-record condition compares each as its own type), and written exactly.
TEST_F(ServerRecordsetTest, EveryTypeKeepsItsValueThroughASave) {
    run(QStringLiteral(
        "CREATE TABLE t (id integer PRIMARY KEY, nota text, prezzo numeric(12, 2), lungo numeric, r real, d double precision, "
        "giorno date, quando timestamp, momento timestamptz, ora time, si boolean, dati jsonb, doc json, bin bytea, u uuid, "
        "tag text[], c char(5), piccolo smallint);"
        "INSERT INTO t VALUES (1, 'a', 1234.50, 0.1000000000000000000000000000001, 3.14, 0.1, '2024-02-29', "
        "'2024-01-31 13:45:00.123456', '2024-01-31 13:45:00+01', '08:30:00.5', true, '{\"a\": 1}', '{ \"b\" : 2 }', "
        "'\\x00ff', 'a0eebc99-9c0b-4ef8-bb6d-6bb9bd380a11', '{uno,due}', 'ab', 7)"));
    auto rs = open(QStringLiteral("T"));
    ASSERT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("prezzo")).value<sql::Decimal>().toString(), QStringLiteral("1234.50"));
    EXPECT_EQ(rs->value(QStringLiteral("lungo")).toString(), QStringLiteral("0.1000000000000000000000000000001"));
    EXPECT_EQ(rs->value(QStringLiteral("giorno")).toDate(), QDate(2024, 2, 29));
    EXPECT_EQ(rs->value(QStringLiteral("quando")).toString(), QStringLiteral("2024-01-31 13:45:00.123"));
    EXPECT_EQ(rs->value(QStringLiteral("si")), QVariant(true));
    rs->Edit();
    rs->setValue(QStringLiteral("nota"), QStringLiteral("b"));
    rs->Update();
    EXPECT_EQ(query(QStringLiteral("SELECT nota FROM t")), QStringList{QStringLiteral("b")});

    // Typed as a person types them, in the user's locale: stored exactly, never through a double.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    rs->Edit();
    rs->setValue(QStringLiteral("prezzo"), QStringLiteral("9876543210,99"));
    rs->setValue(QStringLiteral("lungo"), QStringLiteral("0,30000000000000000000000000000001"));
    rs->setValue(QStringLiteral("giorno"), QStringLiteral("1/3/2024"));
    rs->setValue(QStringLiteral("si"), QStringLiteral("no"));
    rs->setValue(QStringLiteral("piccolo"), QStringLiteral("12"));
    rs->Update();
    EXPECT_EQ(query(QStringLiteral("SELECT prezzo::text || ' ' || lungo::text || ' ' || giorno::text || ' ' || si::text || ' ' || piccolo FROM t")),
              QStringList{QStringLiteral("9876543210.99 0.30000000000000000000000000000001 2024-03-01 false 12")});
    // What the column's type cannot take is refused before the server sees it, or by the server.
    rs->Edit();
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("piccolo"), QStringLiteral("dodici")); }), ErrTypeConversion);
    EXPECT_EQ(errorOf([&] { rs->setValue(QStringLiteral("giorno"), QStringLiteral("31/02/2024")); }), ErrTypeConversion);
    rs->setValue(QStringLiteral("piccolo"), QStringLiteral("70000"));   // a whole number, beyond smallint
    QString why;
    EXPECT_EQ(errorOf([&] { rs->Update(); }, &why), ErrTypeConversion) << qPrintable(why);
    EXPECT_EQ(rs->EditMode(), Recordset::EditInProgress);   // the edit stays for the user to correct
    rs->CancelUpdate();
}

// A key the server gives (an identity, a serial) comes back with the insert, and LastModified
// finds the new record; an emptied field saves Null.
TEST_F(ServerRecordsetTest, TheServersKeyComesBackWithTheInsert) {
    run(QStringLiteral("CREATE TABLE a (id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, nome text NOT NULL, nota text DEFAULT 'nuovo');"
                       "CREATE TABLE b (n serial PRIMARY KEY, nome text); INSERT INTO b (nome) VALUES ('uno'), ('due');"
                       "SELECT setval('b_n_seq', 41)"));
    auto rs = open(QStringLiteral("a"));
    rs->AddNew();
    rs->setValue(QStringLiteral("nome"), QStringLiteral("Anna"));
    rs->Update();
    rs->setBookmark(rs->LastModified());
    EXPECT_EQ(rs->value(QStringLiteral("id")).toLongLong(), 1);
    EXPECT_EQ(rs->value(QStringLiteral("nota")).toString(), QStringLiteral("nuovo"));
    auto rb = open(QStringLiteral("B"));
    rb->AddNew();
    rb->setValue(QStringLiteral("nome"), QStringLiteral("tre"));
    rb->Update();
    rb->setBookmark(rb->LastModified());
    EXPECT_EQ(rb->value(QStringLiteral("n")).toLongLong(), 42);
    EXPECT_EQ(rb->AbsolutePosition(), 2);
    rb->Edit();
    rb->setValue(QStringLiteral("nome"), QVariant());
    rb->Update();
    EXPECT_EQ(query(QStringLiteral("SELECT coalesce(nome, 'NULL') FROM b WHERE n = 42")), QStringList{QStringLiteral("NULL")});
}

// Names as a file finds them: a table, a field and a filter's names regardless of letter case;
// a name that fits two, refused with both; schema-qualified, bracketed or not.
TEST_F(ServerRecordsetTest, NamesAreFoundRegardlessOfCase) {
    run(QStringLiteral("CREATE TABLE \"Customer\" (\"CustomerId\" integer PRIMARY KEY, \"LastName\" text);"
                       "INSERT INTO \"Customer\" VALUES (1, 'Rossi'), (2, 'Bianchi');"
                       "CREATE SCHEMA vendite; CREATE TABLE vendite.\"ORDINI\" (numero integer PRIMARY KEY, cliente integer);"
                       "INSERT INTO vendite.\"ORDINI\" VALUES (10, 1);"
                       "CREATE TABLE doppio (id integer PRIMARY KEY); CREATE TABLE \"Doppio\" (id integer PRIMARY KEY)"));
    for (const char* name : {"Customer", "customer", "CUSTOMER", "[customer]"}) {
        auto rs = open(QString::fromLatin1(name));
        EXPECT_EQ(rs->RecordCount(), 2) << name;
        EXPECT_EQ(rs->fieldIndex(QStringLiteral("customerid")), 0);
    }
    auto rs = open(QStringLiteral("customer"));
    rs->setFilter(QStringLiteral("[lastname] = 'BIANCHI'"));
    rs->setSort(QStringLiteral("[LASTNAME] DESC"));
    auto f = rs->openRecordset();
    EXPECT_EQ(f->RecordCount(), 1);
    EXPECT_EQ(f->value(QStringLiteral("CUSTOMERID")).toLongLong(), 2);
    for (const char* name : {"vendite.ordini", "[Vendite].[Ordini]", "SELECT [Numero], [Cliente] FROM [vendite].[ordini]"})
        EXPECT_EQ(open(QString::fromLatin1(name))->RecordCount(), 1) << name;
    QString why;
    EXPECT_EQ(errorOf([&] { open(QStringLiteral("DOPPIO")); }, &why), ErrNoSuchTable);
    EXPECT_TRUE(why.contains(QStringLiteral("'public.Doppio', 'public.doppio'"))) << qPrintable(why);
    EXPECT_EQ(open(QStringLiteral("\"Doppio\""))->RecordCount(), 0);   // as the server spells it
}

// Joins, aggregates, views and tables without a key are copied into a cursor of the session:
// read, filtered and sorted, never changed (3027, saying why), and nothing is made in the
// database for them.
TEST_F(ServerRecordsetTest, SourcesThatCannotBeChangedAreCopiedAndSayWhy) {
    run(QStringLiteral("CREATE TABLE c (id integer PRIMARY KEY, nome text); INSERT INTO c VALUES (1, 'Anna'), (2, 'Bruno'), (3, 'Carla');"
                       "CREATE TABLE o (n integer PRIMARY KEY, c integer REFERENCES c); INSERT INTO o VALUES (10, 1), (11, 1), (12, 3);"
                       "CREATE TABLE log (riga text); INSERT INTO log VALUES ('x'), ('y');"
                       "CREATE VIEW v AS SELECT nome FROM c WHERE id > 1"));
    const QString before = query(QStringLiteral("SELECT count(*) FROM pg_class")).value(0);
    struct Case { const char* source; int records; const char* why; };
    const Case cases[] = {
        {"SELECT [nome], count(*) AS quanti FROM [c] JOIN [o] ON [o].[c] = [c].[id] GROUP BY [nome]", 2, "joins tables"},
        {"v", 2, "is a saved query"},
        {"log", 2, "has no primary key"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.source);
        auto rs = open(QString::fromUtf8(k.source));
        EXPECT_EQ(rs->RecordCount(), k.records);
        EXPECT_FALSE(rs->Updatable());
        QString why;
        EXPECT_EQ(errorOf([&] { rs->Edit(); }, &why), ErrReadOnly);
        EXPECT_TRUE(why.contains(QLatin1String(k.why))) << qPrintable(why);
    }
    auto joined = open(QStringLiteral("SELECT [nome], count(*) AS quanti FROM [c] JOIN [o] ON [o].[c] = [c].[id] GROUP BY [nome]"));
    joined->setSort(QStringLiteral("[quanti] DESC"));
    auto sorted = joined->openRecordset();
    EXPECT_EQ(sorted->value(QStringLiteral("nome")).toString(), QStringLiteral("Anna"));
    sorted->setFilter(QStringLiteral("[nome] like 'c*'"));
    auto filtered = sorted->openRecordset();
    ASSERT_EQ(filtered->RecordCount(), 1);
    EXPECT_EQ(filtered->value(QStringLiteral("quanti")).toLongLong(), 1);
    // A bookmark of one copy finds no record of another.
    EXPECT_EQ(errorOf([&] { filtered->setBookmark(sorted->Bookmark()); }), ErrInvalidBookmark);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM pg_class")).value(0), before);
}

// A set larger than a screen: the first screen of keys at once, the rest a step at a time from
// a cursor of a session of its own, of one moment; counted exactly meanwhile; rows read by key,
// a page at once.
TEST_F(ServerRecordsetTest, ALargeSetIsReadInStepsOfOneMoment) {
    run(QStringLiteral("CREATE TABLE n (id integer PRIMARY KEY, nome text); INSERT INTO n SELECT g, 'riga ' || g FROM generate_series(1, 5000) g"));
    auto rs = open(QStringLiteral("n"));
    EXPECT_FALSE(rs->fullyRead());
    run(QStringLiteral("INSERT INTO n VALUES (5001, 'dopo'); DELETE FROM n WHERE id = 4000"));
    EXPECT_EQ(rs->RecordCount(), 5000);   // as of the moment it opened
    EXPECT_FALSE(rs->fullyRead());
    const std::vector<QVariantList> page = rs->readRows(3997, 5);
    ASSERT_EQ(page.size(), 5u);
    EXPECT_EQ(page[0].value(1).toString(), QStringLiteral("riga 3998"));
    EXPECT_TRUE(page[2].isEmpty());   // deleted since: no row
    EXPECT_EQ(page[4].value(1).toString(), QStringLiteral("riga 4002"));
    rs->MoveLast();
    EXPECT_TRUE(rs->fullyRead());
    EXPECT_EQ(rs->AbsolutePosition(), 4999);
    EXPECT_EQ(rs->value(1).toString(), QStringLiteral("riga 5000"));
    // A sorted and filtered one, from the collation and with Nulls first.
    run(QStringLiteral("UPDATE n SET nome = NULL WHERE id = 17; UPDATE n SET nome = 'Èrcole' WHERE id = 18; UPDATE n SET nome = 'ercole' WHERE id = 19"));
    rs->setSort(QStringLiteral("[nome]"));
    auto sorted = rs->openRecordset();
    const std::vector<QVariantList> first = sorted->readRows(0, 3);
    EXPECT_FALSE(first[0].value(1).isValid());
    EXPECT_EQ(first[1].value(1).toString(), QStringLiteral("dopo"));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'")).value(0), QStringLiteral("1"));
    sorted->MoveLast();   // read to its end: its transaction ends
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'")).value(0), QStringLiteral("0"));
    sorted->setFilter(QStringLiteral("[nome] like '?rcole'"));
    auto es = sorted->openRecordset();
    ASSERT_EQ(es->RecordCount(), 2);
    EXPECT_EQ(es->readRows(0, 2)[0].value(1).toString(), QStringLiteral("ercole"));   // the accent after its letter
    EXPECT_EQ(es->readRows(1, 1)[0].value(1).toString(), QString::fromUtf8("Èrcole"));
}

// A read that runs longer than a set may read (TAVRION_READ_WAIT_S) is stopped by the server and
// told so, whether it reads the keys of a table's set or copies a query's rows.
TEST_F(ServerRecordsetTest, AReadThatNeverEndsIsStopped) {
    run(QStringLiteral("CREATE TABLE t (id integer PRIMARY KEY); INSERT INTO t VALUES (1), (2)"));
    qputenv("TAVRION_READ_WAIT_S", "0.3");
    const auto restore = qScopeGuard([] { qunsetenv("TAVRION_READ_WAIT_S"); });
    for (const char* source : {"SELECT [id] FROM [t] WHERE pg_sleep(2) IS NOT NULL", "SELECT pg_sleep(2) AS quanto"}) {
        SCOPED_TRACE(source);
        QString why;
        QElapsedTimer took;
        took.start();
        EXPECT_EQ(errorOf([&] { open(QString::fromLatin1(source)); }, &why), ErrDatabase);
        EXPECT_TRUE(why.startsWith(QStringLiteral("Reading the record source was stopped after 0.3 s"))) << qPrintable(why);
        EXPECT_LT(took.elapsed(), 1500);
    }
    EXPECT_EQ(open(QStringLiteral("t"))->RecordCount(), 2);   // the session goes on
}

// The server's texts in the connection's encoding, whatever the database's: a LATIN1 database
// reads and writes accented letters, and its refusals name its own accented names.
TEST_F(ServerRecordsetTest, TextsOfADatabaseInAnotherEncoding) {
    const QString name = QStringLiteral("tavrion_latin1_%1").arg(QCoreApplication::applicationPid());
    run(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    run(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C'").arg(name));
    const auto drop = qScopeGuard([&] { run(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name)); });
    const QString latin = pgtest::withDatabase(uri, name);
    {
        pgtest::Conn c = pgtest::connectRaw(latin + QStringLiteral("&client_encoding=UTF8"));
        pgtest::exec(c.get(), QString::fromUtf8("CREATE TABLE città (id integer PRIMARY KEY, nome text CONSTRAINT \"nome_già_usato\" UNIQUE); "
                                                "INSERT INTO città VALUES (1, 'Forlì'), (2, 'Città di Castello')"));
    }
    auto rs = Recordset::open(sql::openServer(latin, {}), QString::fromUtf8("CITTÀ"));
    EXPECT_EQ(rs->value(1).toString(), QString::fromUtf8("Forlì"));
    rs->Edit();
    rs->setValue(1, QString::fromUtf8("Città di Castello"));
    QString why;
    EXPECT_EQ(errorOf([&] { rs->Update(); }, &why), ErrDuplicateKey);
    EXPECT_TRUE(why.contains(QString::fromUtf8("'città'"))) << qPrintable(why);
    rs->setValue(1, QString::fromUtf8("Forlì è bella"));
    rs->Update();
    pgtest::Conn c = pgtest::connectRaw(latin + QStringLiteral("&client_encoding=UTF8"));
    EXPECT_EQ(pgtest::column(c.get(), QString::fromUtf8("SELECT nome FROM città WHERE id = 1")), QStringList{QString::fromUtf8("Forlì è bella")});
}

}  // namespace
