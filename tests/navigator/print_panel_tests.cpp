// The print panel through its real widgets, over a real file or the test server: opening from the function list,
// the query of the preview for each kind of record source, the report it shows, and closing.
#include "panel_fixture.h"

#include <QAction>

using namespace navtest;

namespace {

QStringList fieldsOf(platform::Data* d) {
    QStringList out;
    for (int i = 0; i < d->recordset()->fieldCount(); ++i) out << d->recordset()->fieldName(i);
    return out;
}

}  // namespace

// "Stampa" puts the print panel in place of the search panel, lists the fields with none
// selected, and points DBCR at the host's record source; each opening starts unselected.
TEST_P(PanelTest, OpeningListsTheFieldsAndPointsDBCRAtTheSource) {
    openOn();
    function("Ordina");
    function("Stampa");
    EXPECT_FALSE(nav->SSPanel2()->Visible());
    EXPECT_TRUE(nav->SSPanel3()->Visible());
    EXPECT_EQ(nav->SSPanel3()->Top(), 0);   // the hidden search panel takes no room
    EXPECT_EQ(layout(), "O");                // left as it was
    EXPECT_EQ(entries(list2()), QStringList({"ID", "Nome", "Cognome", "Email", "Citta"}));
    EXPECT_EQ(list2()->SelCount(), 0);
    EXPECT_EQ(nav->DBCR()->RecordSource(), "Persone");
    ASSERT_TRUE(nav->DBCR()->recordset());
    EXPECT_EQ(nav->DBCR()->recordset()->RecordCount(), 8);
    EXPECT_EQ(enabled(), "00000000000");

    clickEntry(list2(), 1);
    clickEntry(list2(), 3);
    EXPECT_EQ(list2()->SelCount(), 2);
    clickButton("sdButton4");
    function("Stampa");
    EXPECT_EQ(list2()->SelCount(), 0);
    EXPECT_TRUE(box->shown.isEmpty());
}

struct PreviewCase {
    const char* name;
    const char* source;      // the host data control's record source
    QStringList clicked;     // entries of List2 clicked, in this order
    const char* query;       // written into DBCR
    int rows;                // of the report
};

class PreviewTest : public tavtest::OnEngines<PanelFixture, std::tuple<Engine, PreviewCase>> {};

// The preview writes the query of the chosen columns, in the list's order, of the table the
// record source names, rebuilds DBCR and shows the report of DBCR's records. The host's data
// control is only read.
TEST_P(PreviewTest, WritesTheQueryAndShowsTheReport) {
    const PreviewCase& c = std::get<1>(GetParam());
    store.exec("CREATE VIEW \"Romani\" AS SELECT * FROM Persone WHERE Citta = 'Roma';"
               "CREATE TABLE \"SelectedItems\" (\"ID\" INTEGER PRIMARY KEY, \"Voce\" TEXT); INSERT INTO \"SelectedItems\" VALUES (1, 'a');");
    // The schema a table is qualified with: the file's own, or the server's default.
    const QString source = QString::fromUtf8(c.source).replace(QStringLiteral("{schema}"), onServer() ? QStringLiteral("public") : QStringLiteral("main"));
    openOn(source);
    const auto set = data->recordset();
    function("Stampa");
    for (const QString& entry : c.clicked) {
        const QStringList listed = entries(list2());
        ASSERT_TRUE(listed.contains(entry)) << entry.toStdString();
        clickEntry(list2(), int(listed.indexOf(entry)));
    }
    clickPrint();
    EXPECT_TRUE(box->shown.isEmpty());
    EXPECT_EQ(nav->DBCR()->RecordSource(), QString::fromUtf8(c.query));
    platform::Report* cr = nav->CR();
    EXPECT_EQ(cr->PreviewWindowState(), 2);
    EXPECT_EQ(cr->ShowPreview(), 1);
    ASSERT_TRUE(cr->preview());
    EXPECT_TRUE(cr->preview()->isVisible());
    // The navigator's preview is Italian whatever the application's language (English here).
    EXPECT_TRUE(cr->preview()->windowTitle().startsWith(QStringLiteral("Anteprima di stampa"))) << cr->preview()->windowTitle().toStdString();
    const auto* first = cr->preview()->findChild<QAction*>(QStringLiteral("firstPage"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->toolTip(), QStringLiteral("Prima pagina"));
    EXPECT_EQ(cr->preview()->document().columns(), fieldsOf(nav->DBCR()));
    EXPECT_EQ(cr->preview()->document().rowCount(), c.rows);
    EXPECT_EQ(data->recordset(), set);
    EXPECT_EQ(data->RecordSource(), source);
    EXPECT_TRUE(nav->SSPanel3()->Visible());
}

INSTANTIATE_TEST_SUITE_P(
    Panel, PreviewTest,
    ::testing::Combine(tavtest::bothEngines(), ::testing::Values(
        PreviewCase{"ATableAllColumns", "Clienti", {}, "select * from [Clienti]", 2},
        PreviewCase{"ColumnsInListOrder", "Clienti", {"Citta", "Nome"}, "select [Nome],[Citta] from [Clienti]", 2},
        PreviewCase{"ASelectLosesItsCondition", "SELECT * FROM [Ordini] WHERE [Chiuso]=False", {"Numero"},
                    "select [Numero] from [Ordini]", 3},
        PreviewCase{"ALowerCaseSelectLosesItsOrder", "select [Nome] from [Clienti] order by [Nome]", {},
                    "select * from [Clienti]", 2},
        // The table is the first after the FROM of the query itself, however it is written.
        PreviewCase{"TheFirstTableAfterTheFirstFrom", "SELECT o.Numero, c.[Nome] FROM Ordini o JOIN [Clienti] c ON c.ID = o.Cliente",
                    {}, "select * from [Ordini]", 3},
        PreviewCase{"ATableWithoutBrackets", "SELECT * FROM Clienti", {}, "select * from [Clienti]", 2},
        PreviewCase{"AQuotedTable", "SELECT * FROM \"Clienti\" WHERE Nome <> '['", {}, "select * from [Clienti]", 2},
        PreviewCase{"ATableOfASchema", "SELECT * FROM {schema}.[Clienti]", {}, "select * from [Clienti]", 2},
        PreviewCase{"BlanksBeforeSelect", "  SELECT [Nome], Citta FROM Clienti", {}, "select * from [Clienti]", 2},
        PreviewCase{"AFromInNamesTextsAndASubquery",
                    "SELECT [Nome] AS [from x], 'from y' AS t, (SELECT count(*) FROM Ordini) AS n FROM Clienti", {},
                    "select * from [Clienti]", 2},
        PreviewCase{"ABracketedTableName", "[Clienti]", {"Nome"}, "select [Nome] from [Clienti]", 2},
        PreviewCase{"ATableNamedLikeSelect", "SelectedItems", {}, "select * from [SelectedItems]", 1},
        PreviewCase{"ASavedQueryIsUsedWhole", "Romani", {"Cognome", "ID"}, "select [ID],[Cognome] from [Romani]", 2})),
    tavtest::engineCaseName<PreviewCase>);

struct RefusedCase {
    const char* name;
    const char* source;     // as the host's data control reads it at the preview
    QStringList clicked;
};

class RefusedPreviewTest : public tavtest::OnEngines<PanelFixture, std::tuple<Engine, RefusedCase>> {};

// Record sources whose table the rule cannot find, names that cannot be written between
// brackets and tables DBCR cannot read: a message that names the record source, DBCR as it was,
// no report, and the program goes on.
TEST_P(RefusedPreviewTest, SaysWhyAndLeavesDBCRAsItWas) {
    const RefusedCase& c = std::get<1>(GetParam());
    store.exec(R"sql(CREATE TABLE "Strani" ("ID" INTEGER PRIMARY KEY, "Nome] from [Ordini" TEXT); INSERT INTO "Strani" VALUES (1, 'x');)sql");
    const QString source = QString::fromUtf8(c.source);
    openOn(source.startsWith(u'~') ? QStringLiteral("Persone") : source);
    function("Stampa");
    // A record source changed since the set was opened is read as it stands now.
    if (source.startsWith(u'~')) data->setRecordSource(source.mid(1));
    for (const QString& entry : c.clicked) clickEntry(list2(), int(entries(list2()).indexOf(entry)));
    const QString dbcrSource = nav->DBCR()->RecordSource();
    const auto dbcrSet = nav->DBCR()->recordset();
    ASSERT_TRUE(dbcrSet);

    clickPrint();
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].title, "Anteprima di stampa");
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1Char('"') + data->RecordSource() + QLatin1Char('"'))) << box->shown[0].prompt.toStdString();
    EXPECT_EQ(box->shown[0].flags, platform::vbExclamation);
    EXPECT_EQ(nav->DBCR()->RecordSource(), dbcrSource);
    EXPECT_EQ(nav->DBCR()->recordset(), dbcrSet);
    EXPECT_FALSE(nav->CR()->preview());
    EXPECT_TRUE(nav->SSPanel3()->Visible());

    // The panel still works: closing it lands in the search layout.
    clickButton("sdButton4");
    EXPECT_EQ(layout(), "S");
}

INSTANTIATE_TEST_SUITE_P(
    Panel, RefusedPreviewTest,
    ::testing::Combine(tavtest::bothEngines(), ::testing::Values(
        RefusedCase{"NoFrom", "SELECT 42 AS Answer", {}},
        RefusedCase{"ASubqueryAfterFrom", "SELECT * FROM (SELECT * FROM Clienti) AS t", {}},
        RefusedCase{"ABracketNotClosed", "~SELECT * FROM [Clienti", {}},
        RefusedCase{"ATableThatIsGone", "~Assenti", {}},
        RefusedCase{"AFieldNameWithAClosingBracket", "Strani", {"Nome] from [Ordini"}})),
    tavtest::engineCaseName<RefusedCase>);

// A search or sort in force does not reach the preview, and stays in force after it.
TEST_P(PanelTest, APreviewShowsTheWholeTableWhateverTheSearch) {
    openOn();
    function("Cerca");
    field("Cognome");
    search(QStringLiteral("Ross"));
    clickEntry(list1(), 1);
    const auto set = data->recordset();
    function("Stampa");
    clickPrint();
    EXPECT_EQ(nav->DBCR()->RecordSource(), "select * from [Persone]");
    ASSERT_TRUE(nav->CR()->preview());
    EXPECT_EQ(nav->CR()->preview()->document().rowCount(), 8);
    EXPECT_EQ(data->recordset(), set);
    EXPECT_EQ(currentId(), 4);

    // A second preview reuses the window with the new columns.
    clickEntry(list2(), 2);
    clickPrint();
    EXPECT_EQ(nav->CR()->preview()->document().columns(), QStringList({"Cognome"}));
    EXPECT_TRUE(box->shown.isEmpty());
}

// Closing sets the function list to "Cerca", whatever was shown before "Stampa": the search
// layout with a fresh field list, the search panel back, DBCR back on the record source, and
// the toolbar still disabled.
TEST_P(PanelTest, ClosingLandsInTheSearchLayout) {
    openOn();
    function("Ordina");
    field("Cognome");
    function("Stampa");
    clickPrint();
    ASSERT_EQ(nav->DBCR()->RecordSource(), "select * from [Persone]");
    clickButton("sdButton4");
    EXPECT_EQ(nav->ComboBox1()->Text(), "Cerca");
    EXPECT_EQ(layout(), "S");
    EXPECT_EQ(fieldList(), QStringList({"ID", "Nome", "Cognome", "Email", "Citta"}));
    EXPECT_EQ(comboBox2()->Text(), "");
    EXPECT_TRUE(nav->SSPanel2()->Visible());
    EXPECT_FALSE(nav->SSPanel3()->Visible());
    EXPECT_EQ(nav->DBCR()->RecordSource(), "Persone");
    EXPECT_EQ(nav->DBCR()->recordset()->RecordCount(), 8);
    EXPECT_EQ(enabled(), "00000000000");
    EXPECT_TRUE(box->shown.isEmpty());
}

// The preview prints from the database the host's data control reads when the print panel is
// used: another file the host pointed it at since the form was shown, or a data control that
// was given its database only after the form was shown.
TEST_P(PanelFileTest, ThePreviewReadsTheDataControlsCurrentDatabase) {
    const QString other = dir.filePath(QStringLiteral("altro.sqlite"));
    execSql(other, "CREATE TABLE Persone (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Email TEXT, Citta TEXT);"
                   "INSERT INTO Persone VALUES (1, 'Altro', 'File', NULL, 'Bari'), (2, 'Secondo', 'File', NULL, 'Bari');");
    openOn();
    clickButton("sdButton2");
    data->setDatabaseName(QStringLiteral("altro.sqlite"));
    data->Refresh();
    click(4);
    function("Stampa");
    clickPrint();
    ASSERT_TRUE(box->shown.isEmpty()) << box->shown.value(0).detail.toStdString();
    ASSERT_TRUE(nav->CR()->preview());
    EXPECT_EQ(nav->CR()->preview()->document().rowCount(), 2);
    EXPECT_EQ(nav->DBCR()->DatabaseName(), QStringLiteral("altro.sqlite"));
    EXPECT_EQ(nav->DBCR()->Connect(), data->Connect());
    clickButton("sdButton4");
    EXPECT_EQ(nav->DBCR()->recordset()->RecordCount(), 2);

    // A data control opened by code after the form was shown.
    newForm();
    build(QStringLiteral("Persone"));
    data->setDatabaseName(QString());
    show();
    ASSERT_EQ(data->recordset(), nullptr);
    data->setDatabaseName(QStringLiteral("contatti.sqlite"));
    data->Refresh();
    box->shown.clear();
    click(4);
    function("Stampa");
    clickPrint();
    EXPECT_TRUE(box->shown.isEmpty()) << box->shown.value(0).detail.toStdString();
    ASSERT_TRUE(nav->CR()->preview());
    EXPECT_EQ(nav->CR()->preview()->document().rowCount(), 8);
}
