// Large sets a step at a time: keys from a cursor of their own, a copy of a source that
// cannot be edited, and a page of rows by their keys.
#include "pg_fixture.h"

#include "platform/data/postgres/catalog.h"
#include "platform/data/postgres/connection.h"
#include "platform/data/postgres/cursors.h"
#include "platform/host/error.h"

using namespace platform;
using namespace platform::sql::postgres;

namespace {

class CursorTest : public pgtest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        run(QStringLiteral("CREATE TABLE n (id integer PRIMARY KEY, nome text, gruppo integer); "
                           "INSERT INTO n SELECT g, 'nome ' || (g % 97), g % 10 FROM generate_series(1, 20000) g"));
        c = Connection::open(uri);
    }
    std::shared_ptr<Connection> c;
};

}  // namespace

// The keys come in the set's order a step at a time, as of the moment the cursor opened; the
// connection that saves meanwhile waits for nothing and is seen by nobody.
TEST_F(CursorTest, KeysComeInStepsFromOneMomentWhileTheOtherConnectionWrites) {
    KeysetCursor keys(uri, {}, QStringLiteral("SELECT id FROM n WHERE gruppo = $1 ORDER BY nome, id"), {3});
    const std::vector<QVariantList> first = keys.next(50);
    ASSERT_EQ(first.size(), 50u);
    const QStringList expected = query(QStringLiteral("SELECT id FROM n WHERE gruppo = 3 ORDER BY nome, id"));
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i].value(0).toString(), expected[qsizetype(i)]);

    // Writes elsewhere go through at once (only a change of the table's structure would wait
    // for the cursor), and the keys stay those of the moment it opened.
    Connection::Options quick;
    quick.lockWaitMs = 200;
    const auto writer = Connection::open(uri, quick);
    writer->exec(QStringLiteral("INSERT INTO n VALUES (30003, 'nome 0', 3)"));
    writer->exec(QStringLiteral("DELETE FROM n WHERE id = $1"), {expected[60]});
    writer->exec(QStringLiteral("UPDATE n SET nome = nome || '!' WHERE gruppo = 3"));
    size_t total = first.size();
    while (!keys.done()) total += keys.next(700).size();
    EXPECT_EQ(total, size_t(expected.size()));
    EXPECT_TRUE(keys.next(10).empty());
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'")),
              QStringList{QStringLiteral("0")});
}

TEST_F(CursorTest, AKeysetLeftUnreadEndsItsTransaction) {
    {
        KeysetCursor keys(uri, {}, QStringLiteral("SELECT id FROM n ORDER BY id"), {});
        EXPECT_EQ(keys.next(10).size(), 10u);
    }
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() AND state LIKE 'idle in transaction%'")),
              QStringList{QStringLiteral("0")});
    EXPECT_THROW(KeysetCursor(uri, {}, QStringLiteral("SELECT nonesuch FROM n"), {}), Error);
}

// A join is copied once: its rows are read by position, and later changes do not reach it.
TEST_F(CursorTest, ASnapshotKeepsItsRowsAndIsReadByPosition) {
    run(QStringLiteral("CREATE TABLE g (gruppo integer PRIMARY KEY, nome text); INSERT INTO g SELECT x, 'g' || x FROM generate_series(0, 9) x"));
    Snapshot s(c, QStringLiteral("SELECT g.nome, count(*) FROM n JOIN g USING (gruppo) WHERE n.id > $1 GROUP BY g.nome ORDER BY g.nome"), {100});
    EXPECT_EQ(s.rowCount(), 10);
    run(QStringLiteral("DELETE FROM n WHERE gruppo = 0; UPDATE g SET nome = 'x' || nome"));
    const Result page = s.rows(8, 5);
    ASSERT_EQ(page.rows(), 2);
    EXPECT_EQ(page.text(0, 0), QStringLiteral("g8"));
    EXPECT_EQ(page.text(1, 0), QStringLiteral("g9"));
    EXPECT_EQ(s.rows(0, 1).text(0, 0), QStringLiteral("g0"));
    EXPECT_EQ(s.rows(0, 1).text(0, 1), QStringLiteral("1990"));
    EXPECT_EQ(s.rows(10, 3).rows(), 0);
    Snapshot other(c, QStringLiteral("SELECT nome FROM g ORDER BY nome"), {});
    EXPECT_EQ(other.rows(0, 1).text(0, 0), QStringLiteral("xg0"));
    EXPECT_EQ(s.rows(3, 1).text(0, 0), QStringLiteral("g3"));
    // The server going away takes the copy with it: said so, not read from nowhere.
    run(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(c->exec(QStringLiteral("SELECT pg_backend_pid()")).text(0, 0)));
    EXPECT_THROW(c->exec(QStringLiteral("SELECT 1")), Error);
    try {
        s.rows(0, 1);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrServerUnreachable);
    }
}

TEST_F(CursorTest, APageOfRowsIsReadByItsKeysInTheirOrder) {
    run(QStringLiteral("CREATE TABLE k2 (a integer, b text, v text, PRIMARY KEY (a, b)); "
                       "INSERT INTO k2 VALUES (1, 'x', 'uno'), (2, 'y \"z\" \\', 'due'), (3, 'x', 'tre')"));
    const TableInfo t = findTable(*c, QStringLiteral("k2"));
    const QString sql = rowsByKey(t, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("v")}, t.primaryKey);
    const std::vector<QVariantList> keys = {{3, "x"}, {2, "y \"z\" \\"}, {9, "gone"}, {1, "x"}};
    const Result r = c->exec(sql, keyParameters(keys));
    QStringList got;
    for (int i = 0; i < r.rows(); ++i) got << r.text(i, 2);
    EXPECT_EQ(got, (QStringList{QStringLiteral("tre"), QStringLiteral("due"), QStringLiteral("uno")}));
    EXPECT_EQ(arrayLiteral({1, QVariant(), "a,b", true}), QStringLiteral("{\"1\",NULL,\"a,b\",\"t\"}"));
    // Names that hold quotes, brackets and %1 stay the names they are.
    run(QStringLiteral("CREATE TABLE \"a%1\"\"b\" (\"k%1\" integer PRIMARY KEY, \"v]%2\" text); INSERT INTO \"a%1\"\"b\" VALUES (5, 'cinque')"));
    const TableInfo odd = findTable(*c, QStringLiteral("[a%1\"b]"));
    const QStringList cols{QStringLiteral("k%1"), QStringLiteral("v]%2")};
    EXPECT_EQ(c->exec(rowsByKey(odd, cols, odd.primaryKey), keyParameters({{5}})).text(0, 1), QStringLiteral("cinque"));
    EXPECT_EQ(c->exec(updateWhere(odd, {QStringLiteral("v]%2")}, cols), {"5", 5, "cinque"}).affected(), 1);
}
