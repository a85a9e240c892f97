// Names found regardless of letter case, keys and server-filled columns, and the statements
// that write a record.
#include "pg_fixture.h"

#include "platform/data/postgres/catalog.h"
#include "platform/data/postgres/connection.h"
#include "platform/host/error.h"

using namespace platform;
using namespace platform::sql;
using namespace platform::sql::postgres;

namespace {

class CatalogTest : public pgtest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        c = Connection::open(uri);
    }
    Error failure(const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e;
        }
        return Error(0, QStringLiteral("no error"));
    }
    std::shared_ptr<Connection> c;
};

}  // namespace

TEST(CatalogNames, SplitsBracketedQuotedAndPlainParts) {
    auto parts = [](const char* name) {
        QStringList out;
        for (const NamePart& p : splitName(QString::fromUtf8(name))) out << (p.exact ? u'=' + p.text : p.text);
        return out;
    };
    EXPECT_EQ(parts("Customer"), QStringList{QStringLiteral("Customer")});
    EXPECT_EQ(parts("[Order Details]"), QStringList{QStringLiteral("Order Details")});
    EXPECT_EQ(parts("sales.customer"), (QStringList{QStringLiteral("sales"), QStringLiteral("customer")}));
    EXPECT_EQ(parts("[Sales].[Cust.omer]"), (QStringList{QStringLiteral("Sales"), QStringLiteral("Cust.omer")}));
    EXPECT_EQ(parts("\"Sales\".\"A \"\"b\"\"\""), (QStringList{QStringLiteral("=Sales"), QStringLiteral("=A \"b\"")}));
}

TEST_F(CatalogTest, ATableIsFoundRegardlessOfCaseAndAnAmbiguousNameIsRefusedWithItsCandidates) {
    run(QStringLiteral("CREATE TABLE \"Customer\" (id integer PRIMARY KEY); CREATE SCHEMA \"Vendite\"; "
                       "CREATE TABLE \"Vendite\".\"Ordini\" (n integer); CREATE VIEW clienti AS SELECT id FROM \"Customer\""));
    for (const char* name : {"Customer", "customer", "[CUSTOMER]", "public.customer", "[Public].[Customer]", "\"Customer\""}) {
        const TableInfo t = findTable(*c, QString::fromUtf8(name));
        EXPECT_EQ(t.name, QStringLiteral("Customer")) << name;
        EXPECT_EQ(t.sql(), QStringLiteral("\"public\".\"Customer\"")) << name;
    }
    EXPECT_EQ(findTable(*c, QStringLiteral("vendite.ORDINI")).sql(), QStringLiteral("\"Vendite\".\"Ordini\""));
    EXPECT_EQ(findTable(*c, QStringLiteral("Clienti")).kind, 'v');
    // Not in the search path, not spelt as the server does, or not there at all.
    for (const char* name : {"Ordini", "\"customer\"", "nessuna", "a.b.c", ""})
        EXPECT_EQ(failure([&] { findTable(*c, QString::fromUtf8(name)); }).number(), ErrNoSuchTable) << name;

    run(QStringLiteral("CREATE TABLE customer (id integer)"));
    const Error e = failure([&] { findTable(*c, QStringLiteral("CUSTOMER")); });
    EXPECT_EQ(e.number(), ErrNoSuchTable);
    EXPECT_TRUE(e.description().contains(QStringLiteral("'public.Customer', 'public.customer'"))) << e.description().toStdString();
    EXPECT_EQ(findTable(*c, QStringLiteral("\"customer\"")).name, QStringLiteral("customer"));
}

TEST_F(CatalogTest, FieldsAreFoundRegardlessOfCaseAndTheirKindComesFromTheirType) {
    run(QStringLiteral("CREATE TABLE p (\"LastName\" text, \"Nome\" text, nome text, \"Età\" integer, nato date)"));
    const TableInfo t = findTable(*c, QStringLiteral("P"));
    EXPECT_EQ(t.column(QStringLiteral("lastname")), 0);
    EXPECT_EQ(t.column(QStringLiteral("ETÀ")), 3);
    EXPECT_EQ(t.column(QStringLiteral("missing")), -1);
    const Error ambiguous = failure([&] { t.column(QStringLiteral("NOME")); });
    EXPECT_EQ(ambiguous.number(), ErrNoSuchField);
    EXPECT_TRUE(ambiguous.description().contains(QStringLiteral("'Nome', 'nome'"))) << ambiguous.description().toStdString();

    const ResolvedName r = t.resolver()({QStringLiteral("lastname")});
    EXPECT_EQ(r.sql, QStringLiteral("\"LastName\""));
    EXPECT_EQ(r.kind, Expr::Text);
    EXPECT_EQ(t.resolver()({QStringLiteral("P"), QStringLiteral("età")}).kind, Expr::Number);
    EXPECT_EQ(t.resolver()({QStringLiteral("NATO")}).kind, Expr::Date);
    EXPECT_EQ(failure([&] { t.resolver()({QStringLiteral("cognome")}); }).number(), ErrSyntax);
    const Error inFilter = failure([&] { t.resolver()({QStringLiteral("nome")}); });
    EXPECT_EQ(inFilter.number(), ErrSyntax);
    EXPECT_TRUE(inFilter.description().contains(QStringLiteral("'Nome', 'nome'"))) << inFilter.description().toStdString();
    // The filter over the table finds its rows whatever case the filter writes.
    run(QStringLiteral("INSERT INTO p VALUES ('Rossi', 'Mario', 'x', 40, '1984-02-29')"));
    Dialect d{t.resolver(), c->textCollation(), 1};
    const Fragment f = postgres::translateFilter(QStringLiteral("[lastname] = 'ROSSI' and [età] > 30 and [Nato] = #2/29/1984#"), d);
    EXPECT_EQ(c->exec(QStringLiteral("SELECT count(*) FROM p WHERE ") + f.sql, f.params).text(0, 0), QStringLiteral("1"));
}

TEST_F(CatalogTest, KeysAndTheColumnsTheServerFillsAreFound) {
    run(QStringLiteral("CREATE TABLE k (id integer GENERATED BY DEFAULT AS IDENTITY, s serial, creato timestamptz DEFAULT now(), "
                       "prezzo numeric(10, 2), iva numeric GENERATED ALWAYS AS (prezzo * 0.22) STORED, nome text NOT NULL, "
                       "PRIMARY KEY (nome, id))"));
    const TableInfo t = findTable(*c, QStringLiteral("k"));
    EXPECT_EQ(t.primaryKey, (QStringList{QStringLiteral("nome"), QStringLiteral("id")}));
    ASSERT_EQ(t.columns.size(), 6u);
    EXPECT_TRUE(t.columns[0].identity && t.columns[0].inPrimaryKey && t.columns[0].serverFilled());
    EXPECT_TRUE(t.columns[1].defaultExpression.startsWith(QStringLiteral("nextval(")));
    EXPECT_EQ(t.columns[2].defaultExpression, QStringLiteral("now()"));
    EXPECT_FALSE(t.columns[3].serverFilled());
    EXPECT_TRUE(t.columns[4].generated && t.columns[4].serverFilled());
    EXPECT_TRUE(t.columns[5].notNull && t.columns[5].inPrimaryKey && !t.columns[5].serverFilled());
    EXPECT_TRUE(t.canSelect && t.canInsert && t.canUpdate && t.canDelete);
}

// A new row's key comes back with the insert; a write conditional on the whole record as read
// touches the row once, Nulls compared as equal, and not again once it has changed.
TEST_F(CatalogTest, InsertReturnsTheNewKeyAndConditionalWritesTouchOneRow) {
    run(QStringLiteral("CREATE TABLE r (id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY, nome text, nota text, dati json, "
                       "quando timestamp DEFAULT '2024-01-31 10:00:00.999999', ora time DEFAULT '08:30:00.123456')"));
    const TableInfo t = findTable(*c, QStringLiteral("R"));
    EXPECT_EQ(insertReturning(t, {QStringLiteral("nome")}, {QStringLiteral("id")}),
              QStringLiteral("INSERT INTO \"public\".\"r\" (\"nome\") VALUES ($1) RETURNING \"id\""));
    const Result first = c->exec(insertReturning(t, {QStringLiteral("nome"), QStringLiteral("dati")}, {QStringLiteral("id"), QStringLiteral("quando")}),
                                 {"Anna", "{\"a\": 1}"});
    EXPECT_EQ(first.value(0, 0), QVariant(qlonglong(1)));
    // Microseconds are cut to what a QDateTime keeps, never rounded into the next second.
    EXPECT_EQ(first.value(0, 1).toDateTime(), QDateTime(QDate(2024, 1, 31), QTime(10, 0, 0, 999)));
    EXPECT_EQ(c->exec(insertReturning(t, {}, {QStringLiteral("id")})).value(0, 0), QVariant(qlonglong(2)));

    const QStringList all{QStringLiteral("id"), QStringLiteral("nome"), QStringLiteral("nota"), QStringLiteral("dati"),
                          QStringLiteral("quando"), QStringLiteral("ora")};
    const Result row = c->exec(QStringLiteral("SELECT id, nome, nota, dati, quando, ora FROM r WHERE id = 1"));
    QVariantList read;
    for (int i = 0; i < row.columns(); ++i) read << row.value(0, i);
    EXPECT_EQ(read[5], QVariant(QTime(8, 30, 0, 123)));
    const QString update = updateWhere(t, {QStringLiteral("nota")}, all);
    EXPECT_EQ(c->exec(update, QVariantList{"prima"} + read).affected(), 1);
    EXPECT_EQ(c->exec(update, QVariantList{"seconda"} + read).affected(), 0);   // the record is no longer as read
    EXPECT_EQ(query(QStringLiteral("SELECT nota FROM r WHERE id = 1")), QStringList{QStringLiteral("prima")});
    QVariantList now = read;
    now[2] = QStringLiteral("prima");
    EXPECT_EQ(c->exec(deleteWhere(t, all), read).affected(), 0);
    EXPECT_EQ(c->exec(deleteWhere(t, all), now).affected(), 1);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM r")), QStringList{QStringLiteral("1")});
}

// A SELECT's columns are traced to the table and column they come from, without running it.
TEST_F(CatalogTest, ASelectIsDescribedColumnByColumnWithoutRunningIt) {
    run(QStringLiteral("CREATE TABLE \"Contatti\" (id integer PRIMARY KEY, nome text, eta integer); CREATE TABLE log (n integer)"));
    const TableInfo t = findTable(*c, QStringLiteral("contatti"));
    const Result d = c->describe(QStringLiteral("SELECT k.nome AS \"Chi\", k.eta + 1, k.id FROM \"Contatti\" k WHERE k.eta > 3 ORDER BY 1"));
    EXPECT_EQ(d.rows(), 0);
    ASSERT_EQ(d.columns(), 3);
    EXPECT_EQ(d.columnName(0), QStringLiteral("Chi"));
    EXPECT_EQ(d.columnTable(0), t.oid);
    EXPECT_EQ(d.columnTableNumber(0), 2);
    EXPECT_EQ(d.columnTable(1), 0u);   // computed
    EXPECT_EQ(d.columnType(1), unsigned(OidInt4));
    EXPECT_EQ(d.columnTableNumber(2), 1);
    // Describing runs nothing.
    c->describe(QStringLiteral("INSERT INTO log VALUES (1) RETURNING n"));
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM log")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(failure([&] { c->describe(QStringLiteral("SELECT nonesuch FROM log")); }).number(), ErrSyntax);
}

// The navigator's report writes select [Nome],[Cognome] from [Contatti]: over the server each
// bracketed name becomes the quoted name of the table or column it means, whatever its case;
// brackets inside literals, quoted names, comments and subscripts are left alone.
TEST_F(CatalogTest, BracketedNamesOfASelectBecomeTheServersNames) {
    run(QStringLiteral("CREATE TABLE \"Contatti\" (id integer PRIMARY KEY, \"Nome\" text, cognome text, citta integer, voti integer[]); "
                       "CREATE SCHEMA \"Vendite\"; CREATE TABLE \"Vendite\".\"Città\" (id integer PRIMARY KEY, \"Nome\" text); "
                       "INSERT INTO \"Vendite\".\"Città\" VALUES (1, 'Roma'); "
                       "INSERT INTO \"Contatti\" VALUES (1, 'Mario', 'Rossi', 1, '{7,8}'), (2, '[x]', 'Bianchi', NULL, NULL)"));
    struct Case { const char* in; const char* out; };
    const Case cases[] = {
        {"select [nome],[COGNOME] from [contatti]", "select \"Nome\",\"cognome\" from \"public\".\"Contatti\""},
        {"select * from [Contatti]", "select * from \"public\".\"Contatti\""},
        {"SELECT [Contatti].[nome], c.[nome] FROM [contatti] JOIN [vendite].[città] AS c ON c.id = [citta]",
         "SELECT \"Contatti\".\"Nome\", c.\"Nome\" FROM \"public\".\"Contatti\" JOIN \"Vendite\".\"Città\" AS c ON c.id = \"citta\""},
        {"select [nome] from [contatti] where [nome] = '[x]' and \"Nome\" <> '[y]' -- [z]\n",
         "select \"Nome\" from \"public\".\"Contatti\" where \"Nome\" = '[x]' and \"Nome\" <> '[y]' -- [z]\n"},
        {"select voti[1], ARRAY[1, 2], (voti)[2], [voti][1] from [contatti] /* [a] /* [b] */ [c] */",
         "select voti[1], ARRAY[1, 2], (voti)[2], \"voti\"[1] from \"public\".\"Contatti\" /* [a] /* [b] */ [c] */"},
        {"select $$[nome]$$, E'\\'[nome]', [nessuno] from [nessuna]", "select $$[nome]$$, E'\\'[nome]', \"nessuno\" from \"nessuna\""},
        {"select [C].[nome] from [vendite].[città] AS C", "select \"c\".\"Nome\" from \"Vendite\".\"Città\" AS C"},
    };
    for (const Case& k : cases) EXPECT_EQ(resolveBracketedNames(*c, QString::fromUtf8(k.in)).toStdString(), std::string(k.out));
    // The report's query runs over the server as it would over the file.
    const Result r = c->exec(resolveBracketedNames(*c, QStringLiteral("select [nome],[COGNOME] from [contatti] where [nome] = '[x]'")));
    ASSERT_EQ(r.rows(), 1);
    EXPECT_EQ(r.text(0, 1), QStringLiteral("Bianchi"));
}
