// The report's pages: which records fall on which page, its columns and title, how values are
// written (NULLs, numbers, dates, long texts), column widths, and the rows read for them.
#include "report_fixture.h"

#include "platform/host/error.h"

#include <numeric>

using namespace platform;
using reporttest::ReportFixture;
using reporttest::execSql;
using reporttest::recordPage;

namespace {

class DocumentTest : public ReportFixture {};

// The IDs that a page lists, top to bottom: the texts drawn in the first column.
QStringList idsOn(const ReportDocument& doc, int page) {
    // Works only for a report with a column headed ID in first place: without that header the flag
    // stays set and the list comes back empty.
    const auto rec = recordPage(doc, page);
    QStringList ids;
    // The left margin of 15 mm turned into page units, plus the width of column 0. Numbers further
    // right, such as the balance, fall outside it and are not taken for IDs.
    const double firstColumnEnd = 15 * ReportDocument::UnitsPerInch / 25.4 + doc.columnWidths().value(0);
    bool header = true;
    for (const auto& t : rec->texts()) {
        // Texts before the header are skipped, so a title that happens to be a number is not
        // counted as a record.
        if (t.text == QLatin1String("ID")) { header = false; continue; }
        bool number = false;
        t.text.toLongLong(&number);
        if (!header && number && t.at.x() < firstColumnEnd) ids << t.text;
    }
    return ids;
}

// Both ends are included, and a range whose end is below its start is empty: the page of an empty
// table asks for 1 to 0 and expects no IDs.
QStringList range(qint64 from, qint64 to) {
    QStringList out;
    for (qint64 i = from; i <= to; ++i) out << QString::number(i);
    return out;
}

TEST_F(DocumentTest, RecordsFallOnPagesByTheirPositionAlone) {
    const int n = rowsPerPage();
    ASSERT_GT(n, 30);   // an A4 page of 9-point rows
    struct Case { int rows; int pages; };
    // The first element spells out Case so that the braced list has a type; the rest can then be
    // bare pairs. The counts straddle the page boundary: with n = 40, 40 rows fill one page, 41
    // need a second, and 83 a third that holds 3.
    for (const Case c : {Case{0, 1}, {1, 1}, {n - 1, 1}, {n, 1}, {n + 1, 2}, {2 * n + 3, 3}}) {
        SCOPED_TRACE(c.rows);
        const QString table = QStringLiteral("T%1").arg(c.rows);
        execSql(path, reporttest::clientiSql(c.rows, table));
        const auto doc = report(table);
        EXPECT_EQ(doc->rowsPerPage(), n);
        ASSERT_EQ(doc->pageCount(), c.pages);
        for (int k = 0; k < c.pages; ++k) {
            // With n = 40 and 83 rows, page 2 runs from 81 to min(120, 83) = 83.
            const qint64 first = qint64(k) * n + 1, last = std::min<qint64>(qint64(k + 1) * n, c.rows);
            EXPECT_EQ(idsOn(*doc, k), range(first, last)) << "page " << k;
            const auto rec = recordPage(*doc, k);
            EXPECT_TRUE(rec->strings().contains(QStringLiteral("Pagina %1 di %2").arg(k + 1).arg(c.pages)));
            EXPECT_TRUE(rec->strings().contains(QStringLiteral("07/03/2024")));
            EXPECT_EQ(rec->strings().count(QStringLiteral("Archivio vuoto")), c.rows == 0 ? 1 : 0);
            EXPECT_EQ(rec->strings().first(), table);   // the title heads every page
        }
    }
}

TEST_F(DocumentTest, LandscapePagesHoldFewerRowsAndRepaginate) {
    execSql(path, reporttest::clientiSql(500));
    const auto doc = report(QStringLiteral("Clienti"));
    const int portrait = doc->rowsPerPage();
    doc->setOrientation(QPageLayout::Landscape);
    const int landscape = doc->rowsPerPage();
    EXPECT_LT(landscape, portrait);
    EXPECT_GT(doc->pageSize().width(), doc->pageSize().height());
    EXPECT_EQ(doc->pageLayout().orientation(), QPageLayout::Landscape);
    // Rounded up: with 30 rows a page, (500 + 29) / 30 = 17 pages, the last starting at 16 * 30 +
    // 1 = 481.
    EXPECT_EQ(doc->pageCount(), (500 + landscape - 1) / landscape);
    EXPECT_EQ(idsOn(*doc, 2), range(2 * landscape + 1, 3 * landscape));
    const int last = doc->pageCount() - 1;
    EXPECT_EQ(idsOn(*doc, last), range(qint64(last) * landscape + 1, 500));
}

TEST_F(DocumentTest, PagesFollowTheSetsOrderNotTheTables) {
    execSql(path, reporttest::clientiSql(200));
    auto full = open(QStringLiteral("Clienti"));
    full->setSort(QStringLiteral("[ID] DESC"));
    ReportDocument doc(full->openRecordset(), QStringLiteral("Clienti"));
    EXPECT_EQ(idsOn(doc, 0).mid(0, 3), (QStringList{"200", "199", "198"}));
    full->setFilter(QStringLiteral("[Citta] = 'Roma'"));
    ReportDocument roma(full->openRecordset(), QStringLiteral("Clienti"));
    // Roma falls on the IDs divisible by 3, and 200 / 3 gives 66 of them, from 198 down. The sort
    // set earlier still holds beside the filter.
    EXPECT_EQ(roma.rowCount(), 66);
    EXPECT_EQ(idsOn(roma, 0).mid(0, 3), (QStringList{"198", "195", "192"}));
}

TEST_F(DocumentTest, ColumnsAreTheFieldsOfTheRecordSourceInItsOrder) {
    execSql(path, reporttest::clientiSql(3));
    // The query names its columns in the reverse of the table's order, so a report that followed
    // the table would fail here.
    const auto doc = report(QStringLiteral("select [Citta],[Nome] from [Clienti]"));
    EXPECT_EQ(doc->title(), QStringLiteral("Clienti"));
    EXPECT_EQ(doc->columns(), (QStringList{"Citta", "Nome"}));
    const auto rec = recordPage(*doc, 0);
    EXPECT_EQ(rec->lineOf(QStringLiteral("Citta")), (QStringList{"Citta", "Nome"}));
    EXPECT_EQ(rec->lineOf(QStringLiteral("Nome 2")), (QStringList{"Torino", "Nome 2"}));
    const auto all = report(QStringLiteral("select * from [Clienti]"));
    EXPECT_EQ(all->columns(), (QStringList{"ID", "Nome", "Citta", "Saldo"}));
}

TEST_F(DocumentTest, TitleIsTheTableTheRecordSourceNames) {
    struct Case { const char* source; const char* title; };
    // A "from" counts only at the query's own level: one inside quotes, brackets or parentheses is
    // passed over. A schema prefix and the delimiters are dropped, and of several tables the first
    // is taken.
    const Case cases[] = {
        {"Clienti", "Clienti"},
        {"[Voci vecchie]", "Voci vecchie"},
        {"select * from [Ordini] where [Chiuso]=False", "Ordini"},
        {"SELECT Nome FROM Clienti ORDER BY Nome", "Clienti"},
        {"select [Nome] from [Clienti] order by [Nome]", "Clienti"},
        {"select a from main.[Voci vecchie]", "Voci vecchie"},
        {"select \"from\", 'from x' from \"Tabella\"", "Tabella"},
        {"select (select max(x) from Altra) from Prima", "Prima"},
        {"select [from] from [Tab]", "Tab"},
        {"  select * from t1, t2", "t1"},
        // Nothing names a table: the record source itself heads the report.
        {"select 1 as Uno", "select 1 as Uno"},
        {"select * from (select 1)", "select * from (select 1)"},
        {"select * from", "select * from"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportDocument::titleOf(QString::fromUtf8(c.source)), QString::fromUtf8(c.title)) << c.source;
}

TEST_F(DocumentTest, ValuesAsCellsShowThem) {
    const QString memo(50000, u'x');
    struct Case { QVariant value; QString text; };
    // Text becomes a date only when the whole of it is a valid one: 30 February and a date
    // followed by words stay as written. A midnight time is left out, seconds show only when they
    // are not zero, and fractions of a second are dropped.
    const Case cases[] = {
        {QVariant(), ""},
        {QString(), ""},
        {QStringLiteral("testo"), "testo"},
        {QVariant(qlonglong(0)), "0"},
        {QVariant(qlonglong(1234567)), "1234567"},
        {QVariant(0.99), "0,99"},
        {QVariant(-1234.5), "-1234,5"},
        {QVariant(3.0), "3"},
        {QStringLiteral("2009-01-31"), "31/01/2009"},
        {QStringLiteral("2009-01-31 00:00:00"), "31/01/2009"},
        {QStringLiteral("2009-01-31 14:05:00"), "31/01/2009 14:05"},
        {QStringLiteral("2009-01-31T14:05:07.250"), "31/01/2009 14:05:07"},
        {QStringLiteral("2009-02-30"), "2009-02-30"},
        {QStringLiteral("2009-01-31 ore 14"), "2009-01-31 ore 14"},
        {QStringLiteral("1234-56"), "1234-56"},
        {QStringLiteral("riga uno\nriga due\tfine"), "riga uno riga due fine"},
        {QVariant(QByteArray("\x89PNG", 4)), "(dati binari)"},
        {QVariant(QDate(2024, 12, 25)), "25/12/2024"},
    };
    for (const Case& c : cases) EXPECT_EQ(ReportDocument::cellText(c.value), c.text) << c.value.toString().toStdString();
    // A long text is cut before it is measured, and says so.
    const QString cut = ReportDocument::cellText(memo);
    // The first 300 characters and the ellipsis.
    EXPECT_EQ(cut.size(), 301);
    EXPECT_TRUE(cut.endsWith(QChar(0x2026)));
}

TEST_F(DocumentTest, NullsShowEmptyAndOtherValuesAsTheyAre) {
    execSql(path, QStringLiteral("CREATE TABLE Voci (ID INTEGER PRIMARY KEY, Nome TEXT, Conto REAL, Dal TEXT);"
                                 "INSERT INTO Voci VALUES (1, 'Anna', 10.5, '2023-05-01'), (2, NULL, NULL, NULL),"
                                 "(3, '', 0, 'non una data'), (4, 'Bruno', 1.25, NULL);"));
    const auto doc = report(QStringLiteral("Voci"));
    const auto rec = recordPage(*doc, 0);
    // Amounts carry as many decimals as the column's most precise one.
    EXPECT_EQ(rec->lineOf(QStringLiteral("1")), (QStringList{"1", "Anna", "10,50", "01/05/2023"}));
    // An empty cell draws no text, so a line can be shorter than the column count: the NULLs of
    // row 2 leave just its ID.
    EXPECT_EQ(rec->lineOf(QStringLiteral("2")), (QStringList{"2"}));
    EXPECT_EQ(rec->lineOf(QStringLiteral("3")), (QStringList{"3", "0,00", "non una data"}));
    EXPECT_EQ(rec->lineOf(QStringLiteral("4")), (QStringList{"4", "Bruno", "1,25"}));
    // A column of numbers and NULLs stands right, one with a text among its numbers left.
    EXPECT_TRUE(doc->isRightAligned(0));
    EXPECT_FALSE(doc->isRightAligned(1));
    EXPECT_TRUE(doc->isRightAligned(2));
    EXPECT_FALSE(doc->isRightAligned(3));
}

TEST_F(DocumentTest, ColumnWidthsFitTheContentAndThePage) {
    execSql(path, QStringLiteral("CREATE TABLE Note (ID INTEGER PRIMARY KEY, Sigla TEXT, Testo TEXT, Nome TEXT);"));
    execSql(path, QStringLiteral("INSERT INTO Note VALUES (1, 'AB', 'breve', 'Mario'), (2, 'CD', '%1', 'Lucia');").arg(QString(50000, u'z')));
    const auto doc = report(QStringLiteral("Note"));
    const QList<double> w = doc->columnWidths();
    ASSERT_EQ(w.size(), 4);
    // The page less a 15 mm margin on either side, in the document's units.
    const double available = doc->pageSize().width() - 2 * 15 * ReportDocument::UnitsPerInch / 25.4;
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), available, 1.0);
    // The memo takes what the short columns leave, and they keep what their content needs.
    EXPECT_GT(w[2], 0.6 * available);
    for (const QString& whole : {QStringLiteral("ID"), QStringLiteral("Sigla"), QStringLiteral("Nome"), QStringLiteral("Lucia")})
        EXPECT_TRUE(recordPage(*doc, 0)->strings().contains(whole)) << whole.toStdString();
    const QStringList line = recordPage(*doc, 0)->lineOf(QStringLiteral("CD"));
    ASSERT_EQ(line.size(), 4);
    EXPECT_TRUE(line[2].endsWith(QChar(0x2026)));
    // Fewer than the 300 characters that cellText lets through, so the text was cut a second time
    // to fit its column.
    EXPECT_LT(line[2].size(), 300);
    // Landscape gives the memo the extra width; the others stay as they were.
    doc->setOrientation(QPageLayout::Landscape);
    EXPECT_GT(doc->columnWidths()[2], w[2]);
    EXPECT_EQ(doc->columnWidths()[0], w[0]);

    // Columns that fit keep their own widths, the header's when it is the wider.
    execSql(path, reporttest::clientiSql(5));
    const auto small = report(QStringLiteral("Clienti"));
    const QList<double> sw = small->columnWidths();
    EXPECT_LT(std::accumulate(sw.begin(), sw.end(), 0.0), available / 2);
    EXPECT_LT(sw[0], sw[1]);   // "ID" and one digit beside "Nome 5"
}

TEST_F(DocumentTest, ARareLongValueDoesNotSqueezeAColumnOfLongOnes) {
    // Three columns with long values in all 40 rows compete with Nota, which is NULL but for the
    // one row updated below. The recursive query counts from 1 to 40 to make the rows.
    execSql(path, QStringLiteral("CREATE TABLE Soci (ID INTEGER PRIMARY KEY, Comune TEXT, Nota TEXT, Via TEXT, Email TEXT);"
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
                                 "INSERT INTO Soci SELECT i, 'San Giovanni in Persiceto', NULL, 'Via dei Mille ' || i, "
                                 "'socio.numero.' || i || '@associazione.example.it' FROM n;"));
    execSql(path, QStringLiteral("UPDATE Soci SET Nota = '%1' WHERE ID = 20;").arg(QString(200, u'n')));
    const auto doc = report(QStringLiteral("Soci"));
    const auto rec = recordPage(*doc, 0);
    // A text cut to fit would no longer equal the whole string, so 40 matches mean that no row was
    // cut. This also needs all 40 rows on page 0.
    EXPECT_EQ(rec->strings().count(QStringLiteral("San Giovanni in Persiceto")), 40);
    EXPECT_TRUE(rec->strings().contains(QStringLiteral("Via dei Mille 40")));
    EXPECT_TRUE(rec->strings().contains(QStringLiteral("socio.numero.40@associazione.example.it")));
    const QStringList line = rec->lineOf(QStringLiteral("20"));
    ASSERT_EQ(line.size(), 5);
    EXPECT_TRUE(line[2].endsWith(QChar(0x2026)));
    const QList<double> w = doc->columnWidths();
    EXPECT_NEAR(std::accumulate(w.begin(), w.end(), 0.0), doc->pageSize().width() - 2 * 15 * ReportDocument::UnitsPerInch / 25.4, 1.0);
}

TEST_F(DocumentTest, WidthsSeeRowsFromTheWholeSetNotOnlyItsStart) {
    execSql(path, reporttest::clientiSql(5000));
    // Far wider than anything among the first rows: measured only if the last rows are.
    execSql(path, QStringLiteral("UPDATE Clienti SET Citta = 'Reggio nell''Emilia' WHERE ID = 5000;"));
    const auto doc = report(QStringLiteral("Clienti"));
    // The last page is the one that shows ID 5000. The search is for the whole text, so a value
    // cut with an ellipsis does not pass.
    EXPECT_TRUE(recordPage(*doc, doc->pageCount() - 1)->strings().contains(QStringLiteral("Reggio nell'Emilia")));
}

TEST_F(DocumentTest, RowsAreReadWithoutMovingTheSet) {
    execSql(path, reporttest::clientiSql(10));
    auto rs = open(QStringLiteral("Clienti"));
    // Position 4 is the record with ID 5. It is left with an edit pending, so that a read which
    // moved the set or dropped the edit would show.
    rs->setAbsolutePosition(4);
    rs->Edit();
    rs->setValue(QStringLiteral("Nome"), QStringLiteral("in corso"));
    // Positions count from 0, so 7 is ID 8, and of the 5 rows asked for only IDs 8, 9 and 10
    // exist.
    const auto rows = rs->readRows(7, 5);
    ASSERT_EQ(rows.size(), 3u);   // clamped to the set
    EXPECT_EQ(rows[0], (QVariantList{qlonglong(8), QStringLiteral("Nome 8"), QStringLiteral("Torino"), 10.0}));
    EXPECT_EQ(rows[2][0], qlonglong(10));
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    EXPECT_EQ(rs->EditMode(), Recordset::EditInProgress);
    EXPECT_EQ(rs->value(QStringLiteral("Nome")), QStringLiteral("in corso"));
    struct Case { qint64 first, count; size_t rows; };
    // A negative start still yields rows, while a start at the end or a count of 0 or less gives
    // none. With the largest count, the end cannot be worked out as 9 plus that count, which would
    // overflow.
    for (const Case c : {Case{-3, 2, 2}, {10, 1, 0}, {0, 0, 0}, {9, std::numeric_limits<qint64>::max(), 1}, {0, -1, 0}})
        EXPECT_EQ(rs->readRows(c.first, c.count).size(), c.rows) << c.first << " " << c.count;
    // A row deleted through another set is an empty row in its place.
    auto other = open(QStringLiteral("Clienti"));
    other->setAbsolutePosition(1);
    other->Delete();
    const auto after = rs->readRows(0, 3);
    ASSERT_EQ(after.size(), 3u);
    // The place is kept so that later rows do not shift: ID 3 stays at position 2, and the page it
    // falls on does not change.
    EXPECT_TRUE(after[1].isEmpty());
    EXPECT_EQ(after[2][0], qlonglong(3));
    EXPECT_EQ(recordPage(ReportDocument(rs, QStringLiteral("Clienti")), 0)->lineOf(QStringLiteral("Nome 3")).first(), QStringLiteral("3"));
}

TEST_F(DocumentTest, PagesOfAQueryWithoutATable) {
    execSql(path, QStringLiteral("CREATE TABLE Vuota (ID INTEGER PRIMARY KEY);"));
    // The query reads no table, so there is no name to take a title from and the record source
    // heads the page.
    const auto doc = report(QStringLiteral("select 1 as Uno, null as Due, 'tre' as Tre"));
    EXPECT_EQ(doc->pageCount(), 1);
    const auto rec = recordPage(*doc, 0);
    EXPECT_EQ(rec->strings().first(), QStringLiteral("select 1 as Uno, null as Due, 'tre' as Tre"));
    EXPECT_EQ(rec->lineOf(QStringLiteral("Uno")), (QStringList{"Uno", "Due", "Tre"}));
    // The NULL in the middle leaves no text, so three columns give two.
    EXPECT_EQ(rec->lineOf(QStringLiteral("1")), (QStringList{"1", "tre"}));
    EXPECT_THROW(ReportDocument(nullptr, QString()), Error);
}

}  // namespace
