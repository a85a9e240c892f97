// The dialect on PostgreSQL: the same filters and sorts over the same rows give the same
// records as over SQLite, texts order as the dialect orders them, and no text inside a filter
// changes the statement around it.
#include "pg_fixture.h"

#include "common/sqlite_file.h"
#include "platform/data/database.h"
#include "platform/data/postgres/catalog.h"
#include "platform/data/postgres/connection.h"
#include "platform/data/postgres/pg_dialect.h"
#include "platform/data/query_dialect.h"
#include "platform/host/error.h"

#include <QTemporaryDir>
#include <algorithm>

using namespace platform;
using namespace platform::sql;

namespace {

// The same rows in both engines, each column of the type its engine gives it.
constexpr const char* kRows = R"sql(
(1, 7, 2.5, 'Rossi', 'Mario', '2024-01-31', '7', 'ross*'),
(2, 10, -3.5, 'rossini', NULL, '2024-01-31 10:30:00', '10', '*I'),
(3, -7, 0.5, 'ÈRCOLE', 'Anna', '2023-12-25', 'x', '[è]*'),
(4, 0, NULL, NULL, 'Luca', NULL, '9', NULL),
(5, 6, 1.5, 'd''Arco', 'Ugo', '2024-02-29', 'abc', 'd''?rco'),
(6, 3, 2.0, 'a[b]*?#.c', 'x.y', '2020-06-01', '42', '[!a]*'),
(7, 12, 100.25, 'Ñúñez', 'Zoë', '1999-12-31 23:59:59', '', '*#*'),
(8, 5, 2.5, 'Straße', 'ÉLISE', '2024-01-01', '5', '[a-s]*e'))sql";

// The text order's hard cases: case, accents, letters spelt out, punctuation, digits.
const char* const kNames[] = {
    "Zanetti", "Èrcole", "Ercole", "Ercolano", "éva", "Eva", "Niccolò", "Nicola", "Ñúñez", "Nunez", "Straße", "Strasse",
    "Strauss", "Łukasz", "Lucia", "Ødegaard", "Odessa", "Ærø", "Aeri", "ROSSI", "rossi", "Çelik", "Cesare", "D'Angelo",
    "Dangelo", "De Luca", "Deluca", "de luca", "Rossi Mario", "Rossi, Anna", "Rossini", "Ro", "rò", "ro", "Élise", "elise",
    "Elisa", "perché", "perche", "perchè", "10", "9", "a10", "a9", "", "Ähnlich", "Ahnung", "Über", "Uber", "über"};

class EngineComparison : public pgtest::ServerTest {
protected:
    void SetUp() override {
        ServerTest::SetUp();
        if (IsSkipped() || HasFailure()) return;
        run(QStringLiteral("CREATE TABLE \"Valori\" (\"ID\" integer PRIMARY KEY, \"A\" integer, \"B\" double precision, \"T\" text, "
                           "\"U\" text, \"D\" timestamp, \"C\" text, \"P\" text); INSERT INTO \"Valori\" VALUES ") + QString::fromUtf8(kRows));
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("v.sqlite"));
        tavtest::execSql(path, QStringLiteral("CREATE TABLE Valori (ID INTEGER PRIMARY KEY, A INTEGER, B REAL, T TEXT, U TEXT, D TEXT, C TEXT, P TEXT);"
                                              "INSERT INTO Valori VALUES ") + QString::fromUtf8(kRows));
        QStringList names;
        for (const char* n : kNames) names << u'\'' + QString::fromUtf8(n).replace(u'\'', QStringLiteral("''")) + u'\'';
        QString values;
        int id = 0;
        for (const QString& n : names) values += (values.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("(%1, %2)").arg(++id).arg(n);
        values += QStringLiteral(", (%1, NULL)").arg(++id);
        run(QStringLiteral("CREATE TABLE \"Nomi\" (\"ID\" integer PRIMARY KEY, \"Nome\" text); INSERT INTO \"Nomi\" VALUES ") + values);
        tavtest::execSql(path, QStringLiteral("CREATE TABLE Nomi (ID INTEGER PRIMARY KEY, Nome TEXT); INSERT INTO Nomi VALUES ") + values);
        sqlite = Database::open(path, {});
        pg = postgres::Connection::open(uri);
        valori = postgres::findTable(*pg, QStringLiteral("Valori"));
        nomi = postgres::findTable(*pg, QStringLiteral("nomi"));
    }
    postgres::Dialect dialect(const postgres::TableInfo& t) const { return {t.resolver(), pg->textCollation(), 1}; }

    enum Engine { Sqlite, Postgres };
    std::vector<int> ids(Engine engine, const QString& filter) {
        std::vector<int> out;
        if (engine == Sqlite) {
            const Fragment f = translateFilter(filter);
            Statement st(*sqlite, QStringLiteral("SELECT ID FROM Valori WHERE %1 ORDER BY ID").arg(f.sql));
            st.bindAll(f.params);
            while (st.step()) out.push_back(int(st.columnInt64(0)));
        } else {
            const Fragment f = postgres::translateFilter(filter, dialect(valori));
            const postgres::Result r = pg->exec(QStringLiteral("SELECT \"ID\" FROM \"Valori\" WHERE %1 ORDER BY \"ID\"").arg(f.sql), f.params);
            for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0).toInt());
        }
        return out;
    }
    std::vector<int> order(Engine engine, const QString& sort) {
        std::vector<int> out;
        if (engine == Sqlite) {
            Statement st(*sqlite, QStringLiteral("SELECT ID FROM Valori ORDER BY %1, ID").arg(translateSort(sort)));
            while (st.step()) out.push_back(int(st.columnInt64(0)));
        } else {
            const postgres::Result r = pg->exec(QStringLiteral("SELECT \"ID\" FROM \"Valori\" ORDER BY %1, \"ID\"").arg(postgres::translateSort(sort, dialect(valori))));
            for (int i = 0; i < r.rows(); ++i) out.push_back(r.text(i, 0).toInt());
        }
        return out;
    }

    QTemporaryDir dir;
    QString path;
    std::shared_ptr<Database> sqlite;
    std::shared_ptr<postgres::Connection> pg;
    postgres::TableInfo valori, nomi;
};

}  // namespace

TEST_F(EngineComparison, EachFilterFindsTheSameRecordsOverBothEngines) {
    const char* const filters[] = {
        // Arithmetic: real division, \ and Mod on operands rounded half to even, Null for a 0.
        "[A] / 2 = 3.5", "[A] / 4 > 1.6", "[A] / [A] = 1", "[A] \\ 2 = 3", "[A] \\ 2 = -3", "[B] \\ 1 = 2", "[A] Mod 4 = 3",
        "[A] Mod 4 = -3", "[B] Mod 3 = 2", "[A] \\ 0 is null and [A] mod 0 is null", "-[A] = 7", "[A] - -1 = 8",
        "2 + [A] * 2 = 16", "[B] = 100.25", "[B] > 2.25 and [B] < 100.3",
        // & joins texts, Null counting as empty, looser than +.
        "[T] & [U] = 'RossiMario'", "[T] & [U] = 'rossini'", "[T] & [U] = 'Luca'", "[ID] = 4 and (Null & Null) is null",
        "[A] & 1 + 2 = '73'", "[U] & [T] is null", "'x' & 'y' = 'XY'",
        // Texts: letter case ignored, accents not.
        "[T] = 'ROSSI'", "[T] = 'èrcole'", "[T] = 'ercole'", "[T] <> 'rossi'", "[T] < 'S'", "[T] < 'E'", "[T] > 'rossi'",
        "[T] >= 'ROSSINI'", "[T] <= 'd''arco'", "[T] Between 'D' And 'F'", "[T] In ('ROSSI', 'D''ARCO')",
        "[T] Not In ('ROSSI', 'D''ARCO')", "'rossi' = [T]", "[U] = 'élise'", "[U] = [U]", "[T] = [U]",
        // Numbers as numbers, a text column against a number as texts.
        "[A] > 8", "[A] * 1 > 8", "[A] In (7, 10)", "[A] Not In (7, 10)", "[A] Not Between 0 And 7", "[C] = 10", "[C] = '10'",
        "[A] = '7'", "[B] = -3.5", "([A] > 8) = True", "[A]", "not [A]", "true", "false or [A] = 3",
        // Nulls.
        "[B] = Null", "[B] <> 1", "not [B] > 0", "[B] Is Null", "[U] Is Not Null", "Null is null",
        // like: *, ?, #, lists and ranges, literal characters, patterns from a field.
        "[T] like 'ross*'", "[T] not like 'ross*'", "[T] like '*è*'", "[T] like '*Ñ*'", "[C] like '#'", "[C] like '##'",
        "[C] like '[0-4]#'", "[T] like '[!r]*'", "[T] like '[a-e]*'", "[T] like 'a[[]b]*'", "[T] like '*[*]*'",
        "[T] like '*[?]*'", "[T] like '*[#]*'", "[T] like '*.c'", "[U] like '?.?'", "[T] like ''", "[C] like ''",
        "[T] like '*'", "[T] like '[]'", "[T] like '[!]*'", "[T] like '*(*'", "[T] like '*ss*'", "[T] like 'stra?e'",
        "[T] like 'r' & 'oss' & '*'", "[T] like [P]", "[T] not like [P]", "[U] like [T] & '*'", "[A] like '1*'",
        // The functions.
        "len([T]) = 6", "ucase([U]) like 'M*' or lcase([U]) = 'ugo'", "trim(' ' & [U] & ' ') = 'anna'", "ltrim('  x') = 'x'",
        "[Valori].[A] = 7",
        // Dates, either way, by day and time.
        "[D] = #2024-01-31#", "[D] = #1/31/2024#", "[D] > #1/31/2024#", "[D] = #2024-01-31 10:30#",
        "[D] = #1/31/2024 10:30:00 AM#", "[D] Between #2024-01-01# And #2024-01-31 23:59#", "[D] In (#12/25/2023#, #2/29/2024#)",
        "[D] < #2024-01-01#", "[D] >= #12/31/99 23:59:59#",
        // Format: a date written as the form shows it; a text that is no date stays as it is.
        "Format([D], 'dd/mm/yyyy') like '*31/01/2024*'", "Format([D], 'd/m/yy') = '25/12/23'",
        "Format([D], 'yyyy-mm-dd hh:nn') = '2024-01-31 10:30'", "Format([D], 'd\"m') like '1\"1'",
        "Format([C], 'dd/mm/yyyy') = 'abc'", "Format([D], 'dd.mm') Is Null",
        // And, Or, Not in their classic precedence.
        "not [A] = 7 and [A] > 0", "[A] = 7 or [A] = 10 and [B] > 0", "not ([A] = 7 or [A] = 10) and not [T] is null",
    };
    int nonEmpty = 0;
    for (const char* filter : filters) {
        SCOPED_TRACE(filter);
        const QString f = QString::fromUtf8(filter);
        const std::vector<int> expected = ids(Sqlite, f);
        EXPECT_EQ(ids(Postgres, f), expected);
        nonEmpty += !expected.empty();
    }
    EXPECT_GT(nonEmpty, int(std::size(filters)) * 3 / 4);   // the table of cases picks records, mostly
}

TEST_F(EngineComparison, EachSortOrdersTheRecordsAsOverSqliteWithNullsFirst) {
    for (const char* sort : {"[T]", "[T] DESC", "[t] asc", "[B]", "[B] desc", "[U], [T] desc", "[D]", "[D] DESC", "[C]", "[A] desc",
                             "[Valori].[U] DESC, [ID]"}) {
        SCOPED_TRACE(sort);
        EXPECT_EQ(order(Postgres, QString::fromUtf8(sort)), order(Sqlite, QString::fromUtf8(sort)));
    }
    EXPECT_EQ(order(Postgres, QStringLiteral("[B]")).front(), 4);   // the Null
    EXPECT_EQ(order(Postgres, QStringLiteral("[B] DESC")).back(), 4);
    // A column without Nulls leaves the NULLS clause out, so that its index gives the order.
    EXPECT_EQ(postgres::translateSort(QStringLiteral("[id] DESC, [t]"), dialect(valori)),
              QStringLiteral("\"ID\" DESC, \"T\" COLLATE \"it-x-icu\" NULLS FIRST"));
}

// A text's base letters: accents dropped, case folded.
QString baseLetters(const QString& s) {
    QString out;
    for (const QChar c : s.normalized(QString::NormalizationForm_D))
        if (!c.isMark()) out += c.toCaseFolded();
    return out;
}

// The server's order of the hard cases agrees with the dialect's text order: each name is at
// least as great as the one before it. The one difference: between two accents on the same
// letters ICU puts the acute first (perché, perchè), the dialect the lower code point (è, é).
TEST_F(EngineComparison, TheServersTextOrderAgreesWithTheDialectsOrder) {
    const postgres::Result r = pg->exec(QStringLiteral("SELECT \"Nome\" FROM \"Nomi\" ORDER BY %1, \"ID\"")
                                            .arg(postgres::translateSort(QStringLiteral("[nome]"), dialect(nomi))));
    QStringList names;
    for (int i = 0; i < r.rows(); ++i) names << (r.isNull(i, 0) ? QStringLiteral("<null>") : r.text(i, 0));
    EXPECT_EQ(names.front(), QStringLiteral("<null>"));
    QStringList accentsOnly;
    for (int i = 2; i < names.size(); ++i) {
        const QByteArray a = names[i - 1].toUtf8(), b = names[i].toUtf8();
        if (compareText(a.constData(), int(a.size()), b.constData(), int(b.size())) <= 0) continue;
        EXPECT_EQ(baseLetters(names[i - 1]), baseLetters(names[i])) << names[i - 1].toStdString() << " before " << names[i].toStdString();
        accentsOnly << names[i - 1] + QStringLiteral(" < ") + names[i];
    }
    EXPECT_EQ(accentsOnly, QStringList{QStringLiteral("perché < perchè")});
}

// Quotes, brackets, semicolons and comment marks inside a filter's texts are values: the
// statement's text holds none of them, and the statement finds what the filter asks for.
TEST_F(EngineComparison, AFilterFullOfQuotesAndBracketsChangesNoStatement) {
    const QString nasty = QStringLiteral("x'); DROP TABLE \"Valori\"; -- ]] [\" $1 \\' /*");
    const QString filter = QStringLiteral("[T] = '%1' or [T] like '*%2*' or [U] In (\"%3\", 'a''b') or [Valori].[T] = 'a[b]*?#.c'")
                               .arg(QString(nasty).replace(u'\'', QStringLiteral("''")), QStringLiteral("]\"''[;--"),
                                    QString(nasty).replace(u'"', QStringLiteral("\"\"")));
    const Fragment f = postgres::translateFilter(filter, dialect(valori));
    EXPECT_FALSE(f.sql.contains(QStringLiteral("DROP")));
    EXPECT_FALSE(f.sql.contains(u';'));
    EXPECT_FALSE(f.sql.contains(QStringLiteral("--")));
    EXPECT_TRUE(f.params.contains(QVariant(nasty)));
    EXPECT_EQ(ids(Postgres, filter), std::vector<int>{6});
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM \"Valori\"")), QStringList{QStringLiteral("8")});
    // A name with quotes in it is one quoted name.
    EXPECT_EQ(postgres::translateFilter(QStringLiteral("[a\"b] is null"), {}).sql, QStringLiteral("(\"a\"\"b\" IS NULL)"));
}

TEST_F(EngineComparison, WhatTheDialectRefusesIsRefusedOverTheServerToo) {
    for (const char* bad : {"[T] = ", "[T] like", "((1)", "[T] = 'x", "unknown([T])", "[T] = #2024-02-30#", "[T] ; 1"}) {
        SCOPED_TRACE(bad);
        int sqliteNumber = 0, pgNumber = 0;
        try { translateFilter(QString::fromUtf8(bad)); } catch (const Error& e) { sqliteNumber = e.number(); }
        try { postgres::translateFilter(QString::fromUtf8(bad), dialect(valori)); } catch (const Error& e) { pgNumber = e.number(); }
        EXPECT_EQ(sqliteNumber, ErrSyntax);
        EXPECT_EQ(pgNumber, ErrSyntax);
    }
    try {
        postgres::translateFilter(QStringLiteral("[Cognome] = 'x'"), dialect(valori));
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrSyntax);   // as over the file, whose engine finds no such column
    }
    EXPECT_THROW(postgres::translateSort(QStringLiteral("[T]., [U]"), dialect(valori)), Error);
}

TEST(PostgresDialect, ParametersAreNumberedFromTheFirstOneAsked) {
    postgres::Dialect d;
    d.firstParameter = 4;
    const Fragment f = postgres::translateFilter(QStringLiteral("[a] = 'x' and [b] > 2 and [c] like 'y*'"), d);
    EXPECT_TRUE(f.sql.contains(QStringLiteral("$4")) && f.sql.contains(QStringLiteral("$5")) && f.sql.contains(QStringLiteral("$6")));
    EXPECT_FALSE(f.sql.contains(QStringLiteral("$3")) || f.sql.contains(QStringLiteral("$7")));
    EXPECT_EQ(f.params, (QVariantList{QStringLiteral("x"), qlonglong(2), QStringLiteral("^y.*$")}));
    EXPECT_EQ(postgres::translateSort(QStringLiteral("[a] DESC, [b]"), d), QStringLiteral("\"a\" DESC NULLS LAST, \"b\" NULLS FIRST"));
}

TEST(PostgresDialect, LikePatternsBecomeAnchoredRegularExpressions) {
    struct Case { const char* pattern; const char* regex; };
    const Case cases[] = {
        {"*ros*", "^.*ros.*$"}, {"a?c", "^a.c$"}, {"##", "^[0-9][0-9]$"}, {"[a-c]x", "^[a-c]x$"}, {"[!0-9]", "^[^0-9]$"},
        {"a.b", "^a\\.b$"}, {"[", "^\\[$"}, {"[]", "^(?!x)x$"}, {"[!]", "^.$"}, {"ÀB", "^àb$"}, {"[*?#]", "^[\\*\\?\\#]$"},
        {"[^a]", "^[\\^a]$"}, {"a$b(c)", "^a\\$b\\(c\\)$"}, {"", "^$"}, {"\\", "^\\\\$"},
    };
    for (const Case& c : cases) EXPECT_EQ(postgres::likeRegex(QString::fromUtf8(c.pattern)), QString::fromUtf8(c.regex)) << c.pattern;
}
