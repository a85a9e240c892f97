// Reading a record set in steps, and the bounds on reading a source that never ends: the first
// screen as the set opens, the rest from the event loop or where a caller needs it; RecordCount
// exact whenever it is read; a copy refused at its bound, one call of the engine stopped at its
// time limit, Esc stopping a long read; and no lock kept between the steps.
#include "data_fixture.h"

#include "common/errors.h"

#include "platform/data/data_control.h"
#include "platform/data/database.h"
#include "platform/data/recordset.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"

#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>

using namespace platform;
using tavtest::execSql;
using tavtest::failureOf;

namespace {

constexpr const char* kNumbers = R"sql(
CREATE TABLE Numeri (ID INTEGER PRIMARY KEY, N INTEGER, Testo TEXT);
WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 5000)
INSERT INTO Numeri SELECT x, x % 7, 'riga ' || x FROM c;
CREATE TABLE Codici (Codice TEXT PRIMARY KEY, N INTEGER);
WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 3000)
INSERT INTO Codici SELECT printf('K%05d', 3001 - x), x FROM c;
)sql";

// The source of the issue: a query that never ends.
constexpr const char* kEndless = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT x FROM c";

// An environment variable set for the scope of a test.
struct Setting {
    Setting(const char* name, const QByteArray& value) : name_(name) { qputenv(name, value); }
    ~Setting() { qunsetenv(name_); }
    const char* name_;
};

class ReadingTest : public tavtest::SqliteFileTest {
protected:
    ReadingTest() : SqliteFileTest(QStringLiteral("numeri.sqlite"), kNumbers) {}
    std::shared_ptr<sql::Database> db() {
        if (!db_) db_ = sql::Database::open(path, {false, false, 300});
        return db_;
    }
    // Lets the event loop run until `done` holds or two seconds pass.
    template <class F>
    static bool loopUntil(F&& done) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < 2000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }
    std::shared_ptr<sql::Database> db_;
};

TEST_F(ReadingTest, ASetShowsItsFirstRecordAndReadsTheRestAsItIsNeeded) {
    struct Case {
        const char* what;
        const char* source;
        const char* filter;
        int count;
        const char* last;   // Testo of the last record, or the code
    };
    const Case cases[] = {
        {"a table in its own order", "Numeri", "", 5000, "riga 5000"},
        {"a filter in the table's order", "Numeri", "[N] <> 3", 4286, "riga 5000"},
        {"a text key, in the order the rows were added", "Codici", "", 3000, "K00001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto rs = Recordset::open(db(), QString::fromUtf8(c.source));
        if (*c.filter) {
            rs->setFilter(QString::fromUtf8(c.filter));
            rs = rs->openRecordset();
        }
        const char* field = std::string_view(c.source) == "Codici" ? "Codice" : "Testo";
        EXPECT_FALSE(rs->fullyRead());
        ASSERT_TRUE(rs->hasCurrent());
        // Exact before the keyset is all read.
        EXPECT_EQ(rs->RecordCount(), c.count);
        // Positions further on, bookmarks, the last record: read as far as they need.
        rs->setAbsolutePosition(c.count - 2);
        const QByteArray mark = rs->Bookmark();
        rs->MoveNext();
        EXPECT_EQ(rs->value(field).toString(), QString::fromUtf8(c.last));
        EXPECT_TRUE(rs->fullyRead());
        rs->MoveNext();
        EXPECT_TRUE(rs->isEOF());
        auto again = Recordset::open(db(), QString::fromUtf8(c.source));
        if (*c.filter) {
            again->setFilter(QString::fromUtf8(c.filter));
            again = again->openRecordset();
        }
        again->setBookmark(mark);
        EXPECT_EQ(again->AbsolutePosition(), c.count - 2);
        EXPECT_EQ(again->readRows(c.count - 3, 10).size(), 3u);
        EXPECT_EQ(again->RecordCount(), c.count);
    }
    // A sort is the engine's to make whole: read at once.
    auto rs = Recordset::open(db(), QStringLiteral("Numeri"));
    rs->setSort(QStringLiteral("[N] DESC, [ID] DESC"));
    auto sorted = rs->openRecordset();
    EXPECT_TRUE(sorted->fullyRead());
    EXPECT_EQ(sorted->value("ID").toInt(), 4997);
}

TEST_F(ReadingTest, TheEventLoopReadsTheRestInStepsAndNoLockIsKeptMeanwhile) {
    // Another program writes while the set is still being read: it is not kept waiting.
    execSql(path, "PRAGMA journal_mode = DELETE");
    auto rs = Recordset::open(db(), QStringLiteral("Numeri"));
    ASSERT_FALSE(rs->fullyRead());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(other, "UPDATE Numeri SET Testo = 'altro' WHERE ID = 4000", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    EXPECT_TRUE(loopUntil([&] { return rs->fullyRead(); }));
    EXPECT_EQ(rs->RecordCount(), 5000);
    rs->setAbsolutePosition(3999);
    EXPECT_EQ(rs->value("Testo").toString(), QStringLiteral("altro"));
}

TEST_F(ReadingTest, ASaveWhileTheSetIsStillBeingReadComesAfterTheWholeKeyset) {
    auto rs = Recordset::open(db(), QStringLiteral("Numeri"));
    ASSERT_FALSE(rs->fullyRead());
    rs->Edit();
    rs->setValue("Testo", QStringLiteral("prima"));
    rs->Update();
    EXPECT_TRUE(rs->fullyRead());
    rs->AddNew();
    rs->setValue("Testo", QStringLiteral("nuova"));
    rs->Update();
    // The added record joins the end once, after every record read.
    EXPECT_EQ(rs->RecordCount(), 5001);
    const auto last = rs->readRows(4998, 5);
    ASSERT_EQ(last.size(), 3u);
    EXPECT_EQ(last[1].value(0).toInt(), 5000);
    EXPECT_EQ(last[2].value(2).toString(), QStringLiteral("nuova"));
    // A copy being made keeps its query's read open: a save on the connection finishes it first.
    const Setting most("TAVRION_MAX_RECORDS", "3000");
    auto copy = Recordset::open(db(), QStringLiteral("SELECT ID FROM Numeri WHERE ID % 2 = 0 UNION ALL SELECT 0"));
    ASSERT_FALSE(copy->fullyRead());
    rs->MoveFirst();
    rs->Edit();
    rs->setValue("Testo", QStringLiteral("dopo"));
    rs->Update();
    EXPECT_TRUE(copy->fullyRead());
    EXPECT_EQ(copy->RecordCount(), 2501);
    EXPECT_EQ(stored("SELECT Testo FROM Numeri WHERE ID = 1"), QStringLiteral("dopo"));
}

TEST_F(ReadingTest, AnEndlessSourceIsRefusedAtItsBound) {
    const Setting most("TAVRION_MAX_RECORDS", "3000");
    // Its first screen shows at once; reading on meets the bound, and the set is empty after.
    auto rs = Recordset::open(db(), QString::fromUtf8(kEndless));
    EXPECT_EQ(rs->value("x").toInt(), 1);
    EXPECT_EQ(rs->RecordCount(), 0);
    ASSERT_TRUE(rs->readError());
    EXPECT_EQ(rs->readError()->number(), ErrDatabase);
    EXPECT_TRUE(rs->readError()->description().contains(QLatin1String("more than 3000 records"))) << rs->readError()->description().toStdString();
    EXPECT_TRUE(rs->readError()->description().contains(QLatin1String("TAVRION_MAX_RECORDS")));
    EXPECT_FALSE(rs->hasCurrent());
    EXPECT_TRUE(rs->isEOF());
    // A set opened from it, with a filter or a sort, needs the whole copy: refused at once.
    rs->setFilter(QStringLiteral("[x] > 10"));
    const auto e = failureOf([&] { rs->openRecordset(); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->description().contains(QLatin1String("more than 3000 records"))) << e->description().toStdString();
    // The connection goes on.
    EXPECT_EQ(Recordset::open(db(), QStringLiteral("Numeri"))->RecordCount(), 5000);
}

TEST_F(ReadingTest, ACallOfTheEngineThatNeverEndsIsStoppedAtItsTimeLimit) {
    const Setting wait("TAVRION_READ_WAIT_S", "0.3");
    // A query that must read its source whole before its first row: a sort, a count.
    for (const QString& source : {QString::fromUtf8(kEndless) + QStringLiteral(" ORDER BY x DESC"),
                                  QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c")}) {
        SCOPED_TRACE(source.toStdString());
        QElapsedTimer t;
        t.start();
        const auto e = failureOf([&] { Recordset::open(db(), source); });
        ASSERT_TRUE(e);
        EXPECT_EQ(e->number(), ErrDatabase);
        EXPECT_TRUE(e->description().contains(QLatin1String("stopped after 0.3 s"))) << e->description().toStdString();
        EXPECT_LT(t.elapsed(), 3000);
    }
    // A sort of a table is bounded the same.
    auto rs = Recordset::open(db(), QStringLiteral("Numeri"));
    const Setting quick("TAVRION_READ_WAIT_S", "0.000001");
    rs->setSort(QStringLiteral("[Testo] DESC"));
    const auto e = failureOf([&] { rs->openRecordset(); });
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->description().contains(QLatin1String("was stopped after"))) << e->description().toStdString();
}

TEST_F(ReadingTest, AFormOverAnEndlessSourceShowsItsFirstRecordAndIsToldOfTheBound) {
    const Setting most("TAVRION_MAX_RECORDS", "20000");
    platform::testing::MessageBoxGuard box;
    Form form;
    form.setDirectory(dir.path());
    auto* data = form.add<Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("numeri.sqlite"));
    data->setRecordSource(QString::fromUtf8(kEndless));
    auto* x = form.add<datatest::BoundBox>(QStringLiteral("txtX"));
    x->setDataSource(QStringLiteral("Data1"));
    x->setDataField(QStringLiteral("x"));
    data->Refresh();
    EXPECT_EQ(x->text, QStringLiteral("1"));
    EXPECT_TRUE(box->shown.empty());
    // Read on in steps from the event loop until the bound: then told, and the form shows nothing.
    ASSERT_TRUE(loopUntil([&] { return !box->shown.empty(); }));
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1String("more than 20000 records"))) << box->shown[0].prompt.toStdString();
    EXPECT_EQ(data->recordset()->RecordCount(), 0);
    EXPECT_TRUE(x->text.isEmpty());
}

TEST_F(ReadingTest, EscStopsALongRead) {
    const Setting most("TAVRION_MAX_RECORDS", "1000000000");
    platform::testing::MessageBoxGuard box;
    Form form;
    form.setDirectory(dir.path());
    auto* data = form.add<Data>(QStringLiteral("Data1"));
    data->setDatabaseName(QStringLiteral("numeri.sqlite"));
    data->setRecordSource(QString::fromUtf8(kEndless));
    auto* x = form.add<platform::TextBox>(QStringLiteral("txtX"));
    x->setDataSource(QStringLiteral("Data1"));
    x->setDataField(QStringLiteral("x"));
    form.show();
    data->Refresh();
    // Esc at once is the form's: the read has not been long yet.
    QTest::keyClick(x->lineEdit(), Qt::Key_Escape);
    QTest::qWait(1200);
    ASSERT_FALSE(data->recordset()->fullyRead());
    EXPECT_TRUE(box->shown.empty());
    QTest::keyClick(x->lineEdit(), Qt::Key_Escape);
    ASSERT_TRUE(loopUntil([&] { return !box->shown.empty(); }));
    EXPECT_TRUE(box->shown[0].prompt.contains(QLatin1String("stopped with Esc"))) << box->shown[0].prompt.toStdString();
    EXPECT_EQ(data->recordset()->RecordCount(), 0);
    EXPECT_TRUE(x->Text().isEmpty());
    // The form goes on: opened on another source, it reads again.
    data->setRecordSource(QStringLiteral("Numeri"));
    data->Refresh();
    EXPECT_EQ(data->recordset()->RecordCount(), 5000);
}

}  // namespace
