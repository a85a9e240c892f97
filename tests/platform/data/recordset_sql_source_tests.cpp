// SQL text over one table keeps an updatable keyset of that table, in the query's order and
// with its chosen columns; queries that join, group, combine or compute stay read-only.
#include "data_fixture.h"

#include "platform/data/data_control.h"
#include "platform/data/recordset.h"
#include "platform/host/form.h"

#include <QAbstractButton>

using namespace platform;

namespace {

// Opens recordsets from SQL text and checks which of them accept changes, what error the others
// give, and what an edit leaves in the table. SetUp adds a keyed table and a keyless one to the
// fixture's database before the shared connection opens. The tests change records through a
// Recordset, or through a data control on a form, then read the table back with queryText by file
// path, so a set that merely shows the new value does not pass.
class SqlSourceTest : public datatest::DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        datatest::execSql(path, "CREATE TABLE Ordini (ID INTEGER PRIMARY KEY, Cliente TEXT, Chiuso BOOLEAN, Totale REAL);"
                                "INSERT INTO Ordini VALUES (1, 'Rossi', 0, 10), (2, 'Verdi', 1, 20), (3, 'Bianchi', 0, 30);"
                                "CREATE TABLE Diario (Quando TEXT, Nota TEXT);"
                                "INSERT INTO Diario VALUES ('lun', 'a'), ('mar', 'b'), ('mer', 'c');");
        // The first flag is the read-only one, so this connection can write; otherwise no set
        // opened here could be updatable.
        db = sql::Database::open(path, {false, false});
    }
    std::shared_ptr<Recordset> open(const QString& source) { return Recordset::open(db, source); }
    // Leaves the set at EOF, so a caller has to move again before it reads or edits a record.
    static QStringList column(Recordset& rs, const char* field) {
        QStringList out;
        for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) out << rs.value(field).toString();
        return out;
    }
    std::shared_ptr<sql::Database> db;
};

TEST_F(SqlSourceTest, QueriesOverOneTableAreUpdatable) {
    struct Case {
        const char* sql;
        QStringList fields;
        QStringList ids;      // the rows in the query's order
        const char* client;   // the field that shows the client
    };
    // The third case keeps totals 20 and 30 and sorts by its second column downwards, so Verdi (2)
    // comes before Bianchi (3). In the last case the table in the inner SELECT does not count as a
    // second source, because the outer FROM still names one table.
    const Case cases[] = {
        {"SELECT * FROM [Ordini] WHERE [Chiuso]=False", {"ID", "Cliente", "Chiuso", "Totale"}, {"1", "3"}, "Cliente"},
        {"select [Cliente],[ID] from [Ordini] order by [Cliente]", {"Cliente", "ID"}, {"3", "1", "2"}, "Cliente"},
        {"select o.ID, o.Cliente as Nome from Ordini o where o.Totale > 15 order by 2 desc", {"ID", "Nome"}, {"2", "3"}, "Nome"},
        {"select ID, Cliente -- chi\nfrom main.\"Ordini\" /* tutti */ order by Totale desc limit 2;", {"ID", "Cliente"}, {"3", "2"}, "Cliente"},
        {"select *, ID as Numero from Ordini where Cliente in (select Cliente from Ordini where Chiuso)", {"ID", "Cliente", "Chiuso", "Totale", "Numero"}, {"2"}, "Cliente"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rs = open(QString::fromUtf8(c.sql));
        EXPECT_TRUE(rs->Updatable());
        QStringList fields;
        for (int i = 0; i < rs->fieldCount(); ++i) fields << rs->fieldName(i);
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(column(*rs, "ID"), c.ids);
        // An edit lands on the row shown, whatever the field is called in the query.
        rs->MoveLast();
        // Taken before the edit, so the check below can tell that this row and no other was
        // written; a second changed row would show up as a list such as 2,3.
        const QByteArray id = rs->value("ID").toString().toUtf8();
        rs->Edit();
        rs->setValue(c.client, QStringLiteral("Modificato"));
        rs->Update();
        EXPECT_EQ(rs->value(c.client).toString(), QStringLiteral("Modificato"));
        EXPECT_EQ(datatest::queryText(path, "SELECT group_concat(ID) FROM Ordini WHERE Cliente = 'Modificato'"), QString::fromUtf8(id));
        // The cases share one file, and the second one sorts by Cliente, so the names must be put
        // back before the next query runs.
        datatest::execSql(path, "UPDATE Ordini SET Cliente = CASE ID WHEN 1 THEN 'Rossi' WHEN 2 THEN 'Verdi' ELSE 'Bianchi' END");
    }
}

TEST_F(SqlSourceTest, FilterSortAddAndDeleteOnAQuery) {
    auto rs = open(QStringLiteral("select [Cliente], [Totale] from [Ordini] order by [Totale] desc"));
    rs->setFilter(QStringLiteral("[Totale] < 25"));
    // The filter takes effect in the set opened here, not in rs. Totals 20 and 10 pass it, and the
    // query's descending order puts Verdi first.
    auto narrowed = rs->openRecordset();
    EXPECT_EQ(column(*narrowed, "Cliente"), (QStringList{"Verdi", "Rossi"}));   // the query's order is kept
    rs->setFilter(QString());
    // The sort replaces the query's own order, which would give Bianchi, Verdi, Rossi.
    rs->setSort(QStringLiteral("[Cliente]"));
    auto sorted = rs->openRecordset();
    EXPECT_EQ(column(*sorted, "Cliente"), (QStringList{"Bianchi", "Rossi", "Verdi"}));
    // Bookmarks are the table's: they find a record in the table's own set.
    sorted->MoveFirst();
    auto table = open(QStringLiteral("Ordini"));
    table->setBookmark(sorted->Bookmark());
    EXPECT_EQ(table->value("ID").toInt(), 3);

    sorted->AddNew();
    sorted->setValue("Cliente", QStringLiteral("Neri"));
    sorted->setValue("Totale", QStringLiteral("5"));
    sorted->Update();
    // Update makes the earlier record current again, so without this move the Delete below would
    // remove Bianchi instead of the addition.
    sorted->setBookmark(sorted->LastModified());
    EXPECT_EQ(sorted->value("Cliente").toString(), QStringLiteral("Neri"));
    // The query does not show ID, so the engine assigns the next one, 4. The REAL column turns the
    // text 5 into 5.0.
    EXPECT_EQ(datatest::queryText(path, "SELECT ID || Cliente || Totale FROM Ordini WHERE Cliente = 'Neri'"), QStringLiteral("4Neri5.0"));
    sorted->Delete();
    EXPECT_EQ(datatest::queryText(path, "SELECT count(*) FROM Ordini"), QStringLiteral("3"));
}

TEST_F(SqlSourceTest, OtherQueriesStayReadOnlyAndSayWhy) {
    struct Case {
        const char* sql;
        const char* why;
    };
    const Case cases[] = {
        {"select * from Ordini, Diario", "joins tables"},
        {"select o.* from Ordini o join Diario d on d.Nota <> o.Cliente", "joins tables"},
        {"select o.* from Ordini o left join Diario d on 1", "joins tables"},
        {"select distinct Cliente from Ordini", "DISTINCT"},
        {"select Cliente, count(*) from Ordini group by Cliente", "groups"},
        {"select count(*) from Ordini", "computes its field"},
        {"select Cliente || '!' as Urlo, ID from Ordini", "computes its field 'Urlo'"},
        {"select ID from Ordini union select rowid from Diario", "combines queries"},
        {"select * from (select * from Ordini)", "subquery"},
        {"select * from Romani", "saved query"},
        {"with t as (select * from Ordini) select * from t", "not a plain SELECT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        auto rs = open(QString::fromUtf8(c.sql));
        // Being read-only must not stop a query from returning its rows.
        EXPECT_GT(rs->RecordCount(), 0);
        EXPECT_FALSE(rs->Updatable());
        try {
            rs->Edit();
            ADD_FAILURE() << "editable";
        } catch (const Error& e) {
            // The refusal comes from Edit itself, before a value can be typed and lost at Update.
            EXPECT_EQ(e.number(), ErrReadOnly);
            EXPECT_TRUE(e.description().contains(QLatin1String(c.why))) << e.description().toStdString();
        }
    }
}

TEST_F(SqlSourceTest, WithoutAKeyTheWholeRowIsChecked) {
    // The query shows one column of a table without a key; the row the other column tells apart
    // moved (VACUUM), so the edit is refused.
    auto rs = open(QStringLiteral("select [Nota] from [Diario]"));
    EXPECT_TRUE(rs->Updatable());
    rs->MoveLast();
    // VACUUM may renumber the rows of a table without an integer key. Here the rows mar, mer, gio
    // take the places 1, 2, 3, so the third place, which held mer, now holds gio. Both have the
    // Nota c, so comparing just the shown column would let the edit land on the wrong row.
    datatest::execSql(path, "DELETE FROM Diario WHERE Quando = 'lun'; INSERT INTO Diario VALUES ('gio', 'c'); VACUUM;");
    rs->Edit();
    rs->setValue("Nota", QStringLiteral("z"));
    try {
        rs->Update();
        ADD_FAILURE() << "saved";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrDataChanged);
        EXPECT_TRUE(e.description().contains(QLatin1String("'Quando'"))) << e.description().toStdString();
    }
    EXPECT_EQ(datatest::queryText(path, "SELECT group_concat(Quando || Nota, ' ') FROM Diario"), QStringLiteral("marb merc gioc"));
}

TEST_F(SqlSourceTest, TheDataControlSavesOverAnOrderedQuery) {
    // The library's own C++ example: a form over "select * from [Contatti] order by [Cognome]".
    Form form;
    form.setDirectory(dir.path());
    auto* nome = form.add<datatest::BoundBox>(QStringLiteral("txtNome"));
    nome->setDataSource(QStringLiteral("Data1"));
    nome->setDataField(QStringLiteral("Nome"));
    auto* data = form.add<Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("test.sqlite"));
    data->setRecordSource(QStringLiteral("select * from [Contatti] order by [Cognome]"));
    data->Refresh();
    EXPECT_TRUE(nome->shownNull);   // Bianchi, whose name is empty
    data->arrow(Data::Next)->click();
    EXPECT_EQ(nome->text, QStringLiteral("Luca"));
    nome->type(QStringLiteral("Lucia"));
    // No Update is called: moving on with the arrow is what saves the typed name. Mario follows
    // because the query's own ORDER BY decides, whereas setSort on the same field puts record 5
    // between the two.
    data->arrow(Data::Next)->click();
    EXPECT_EQ(nome->text, QStringLiteral("Mario"));
    EXPECT_EQ(datatest::queryText(path, "SELECT Nome FROM Contatti WHERE ID = 3"), QStringLiteral("Lucia"));
}

}  // namespace
