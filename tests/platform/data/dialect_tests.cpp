// The query dialect: like patterns, the text order, and filters and sorts translated and run
// over a small table of a real file.
#include "data_fixture.h"

#include "platform/data/database.h"
#include "platform/data/query_dialect.h"
#include "platform/host/error.h"

#include <random>

using platform::Error;
using platform::ErrSyntax;
using platform::sql::LikePattern;

namespace {

// Each row runs through both entry points, the QString one and the byte one. The table also pins
// the odd corners: an unclosed "[" stands for itself, "%" and "_" are ordinary characters, "*",
// "?" and "#" lose their meaning inside brackets, and a reversed range such as [c-a] still covers
// b.
TEST(LikePattern, WildcardsListsAndCase) {
    struct Case { const char* pattern; const char* value; bool match; };
    const Case cases[] = {
        {"*ros*", "Rossi", true},        {"*ros*", "Carosello", true}, {"*ros*", "Rasor", false},
        {"ross?", "Rossi", true},        {"ross?", "Rossini", false},  {"?", "", false},
        {"A#", "a1", true},              {"A#", "AB", false},          {"A#", "A12", false},
        {"[BV]*", "verdi", true},        {"[BV]*", "Rossi", false},    {"[!BV]*", "Rossi", true},
        {"[!BV]*", "Bianchi", false},    {"[a-c]x", "Bx", true},       {"[a-c]x", "dx", false},
        {"*d'a*", "D'Angelo", true},     {"ñ*", "Ñúñez", true},        {"*ÚÑ*", "Ñúñez", true},
        {"[*]*", "*?#", true},           {"[?]*", "x?", false},        {"*[#]", "*?#", true},
        {"a*b*c", "aXXbYYbZc", true},    {"a*b*c", "aXXbYYbZ", false}, {"*", "", true},
        {"[abc", "[abc", true},          {"%", "anything", false},     {"_", "x", false},
        // The runs between stars: anchored at both ends, overlapping, repeated prefixes.
        {"ab*ab", "ab", false},          {"ab*ab", "abab", true},      {"a*a", "a", false},
        {"*aab", "aaab", true},          {"*abab*", "aabab", true},    {"*abac*", "ababac", true},
        {"*a?c*", "xxabcx", true},       {"*a?c*", "xxacx", false},    {"*[xy]#*", "..y7..", true},
        {"*è*", "ÈRCOLE", true},         {"", "", true},               {"", "a", false},
        // Lists in any order, overlapping ranges.
        {"[zya]", "Y", true},            {"[zya]", "b", false},        {"[d-fa-ce-g]x", "Gx", true},
        {"[!d-fa-ce-g]", "h", true},     {"[!d-fa-ce-g]", "c", false}, {"[c-a]", "b", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LikePattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.value)), c.match)
            << c.pattern << " ~ " << c.value;
        // The UTF-8 path agrees with the decoded one.
        EXPECT_EQ(LikePattern(QString::fromUtf8(c.pattern)).matchesUtf8(c.value, int(strlen(c.value))), c.match)
            << c.pattern << " ~ " << c.value;
    }
}

TEST(LikePattern, CharactersAreCodePointsAndBytesThatAreNoUtf8StandForThemselves) {
    struct Case { const char* pattern; QByteArray value; bool match; };
    // The literal in the "a?b" row is split before its last b because a hex escape takes as many
    // hex digits as follow it, so "\x80b" would be read as one escape.
    const Case cases[] = {
        // Outside the Basic Multilingual Plane a character is still one character.
        {"?", "\xF0\x9F\x98\x80", true},              {"a?b", "a\xF0\x9F\x98\x80" "b", true},
        {"??", "\xF0\x9F\x98\x80", false},            {"*\xF0\x9F\x98\x80*", "x\xF0\x9F\x98\x80y", true},
        // Letters beyond the Latin ones fold too; accented capitals in the middle of a text.
        {"*ΣΟΦ*", "σοφία", true},                       {"*CITTÀ*", "la città eterna", true},
        {"[à-ù]", "Ò", true},                            {"*ÉL*", "Élise", true},
        // Latin-1 bytes left by an older program: each is one character of its own.
        {"Citt?", "Citt\xE0", true},                     {"Citt?", "Citt\xE0\xE0", false},
        {"*tt[!a]", "Citt\xE0", true},                   {"Citt\xE0", "Citt\xE0", true},
        {"citt\xE0", "CITT\xE0", true},                 {"Città", "Citt\xE0", false},
    };
    for (const Case& c : cases) {
        const QByteArray pattern(c.pattern);
        // The pattern is passed as bytes, not as a QString, because decoding would turn a lone
        // \xE0 into U+FFFD and the row would then test another pattern.
        EXPECT_EQ(LikePattern(pattern.constData(), int(pattern.size())).matchesUtf8(c.value.constData(), int(c.value.size())), c.match)
            << c.pattern << " ~ " << c.value.toStdString();
        // The decoded path can only be held to the same answer when both sides are valid UTF-8.
        // For the Latin-1 rows the conversion would replace the bytes in question, so those rows
        // check the byte path alone.
        if (platform::sql::isUtf8(c.value.constData(), c.value.size()) && platform::sql::isUtf8(pattern.constData(), pattern.size())) {
            EXPECT_EQ(LikePattern(QString::fromUtf8(pattern)).matches(QString::fromUtf8(c.value)), c.match) << c.pattern;
        }
    }
}

// A plain dynamic-programming matcher over pattern tokens, to hold the fast one against.
struct RefToken { char kind; char ch; };   // kind: 'c' char, '?', '#', '*', 's' [ab], 'n' [!a]
// Fills a table where m[i][j] says whether the tokens from i on match the text from j on, so the
// answer for the whole is m[0][0]. It compares byte by byte, which is enough because the random
// test feeds it ASCII only.
bool referenceMatch(const std::vector<RefToken>& p, const std::string& s) {
    auto one = [](const RefToken& t, char c) {
        // Both sides are lowered, so the lists under 's' and 'n' need to name small letters only:
        // [!a] refuses "A" as well.
        const char l = char(std::tolower(static_cast<unsigned char>(c)));
        switch (t.kind) {
        case 'c': return l == std::tolower(static_cast<unsigned char>(t.ch));
        case '?': return true;
        case '#': return c >= '0' && c <= '9';
        case 's': return l == 'a' || l == 'b';
        case 'n': return l != 'a';
        }
        return false;
    };
    std::vector<std::vector<char>> m(p.size() + 1, std::vector<char>(s.size() + 1, 0));
    // The end of the pattern matches the end of the text and nothing else. The rest of that row
    // stays 0, which is what makes leftover text a mismatch.
    m[p.size()][s.size()] = 1;
    // Filled from the back, since a cell needs the row below it and, for a star, the cell to its
    // right. For "a*" on "ab": m[2][2] is 1, the star carries it to m[1][2], m[1][1] and m[1][0],
    // then m[0][0] is 1 because "a" matches and m[1][1] holds.
    for (size_t i = p.size(); i-- > 0;)
        for (size_t j = s.size() + 1; j-- > 0;) {
            // A star either stands for nothing, and the next token goes on at the same place, or
            // takes one character and stays in force. The test of j comes first in both branches
            // because the last column has neither a character to read nor a cell to its right.
            if (p[i].kind == '*') m[i][j] = m[i + 1][j] || (j < s.size() && m[i][j + 1]);
            else m[i][j] = j < s.size() && one(p[i], s[j]) && m[i + 1][j + 1];
        }
    return m[0][0];
}

TEST(LikePattern, AgreesWithAPlainMatcherOnRandomPatterns) {
    // With a fixed seed the engine yields the same numbers on each run, so a failing pattern comes
    // back when the test is repeated. Adding or removing a draw changes what follows it.
    std::mt19937 rng(20240131);
    // 'A' is there beside 'a' so that letter case in the pattern is exercised too. The list has
    // eight entries, and the draw below uses that number.
    const RefToken kinds[] = {{'c', 'a'}, {'c', 'b'}, {'c', 'A'}, {'*', 0}, {'?', 0}, {'#', 0}, {'s', 0}, {'n', 0}};
    const char letters[] = {'a', 'b', 'A', 'B', '1', 'c'};
    for (int round = 0; round < 2000; ++round) {
        // Short patterns with many stars, and long runs (past 64 tokens) with few.
        const bool longRuns = round % 6 == 0;
        // Long patterns have 60 to 149 tokens, so they fall on both sides of 64. Short ones have 0
        // to 8, the empty pattern included.
        const int length = longRuns ? 60 + int(rng() % 90) : int(rng() % 9);
        std::vector<RefToken> p;
        QString text;
        for (int i = 0; i < length; ++i) {
            RefToken t = kinds[rng() % 8];
            // In long patterns seven stars of eight become the letter a. A star is then about one
            // token in 64, which leaves runs between stars long enough to matter.
            if (longRuns && t.kind == '*' && rng() % 8) t = {'c', 'a'};
            p.push_back(t);
            // Spells the tokens in the dialect's own syntax, so that the pattern under test and
            // the reference work from the same list. For the star, "?" and "#" the kind is already
            // the pattern character, hence the default branch.
            switch (t.kind) {
            case 'c': text += QLatin1Char(t.ch); break;
            case 's': text += QStringLiteral("[ab]"); break;
            case 'n': text += QStringLiteral("[!a]"); break;
            default: text += QLatin1Char(t.kind);
            }
        }
        const LikePattern pattern(text);
        // A text made to match, the same with one character changed, and random ones.
        std::string made;
        // Each token adds something it accepts: 's' gives a small a or a capital B to bring case
        // folding in, and a star gives 0 to 3 letters. Purely random texts would seldom match a
        // long pattern, so without this the matching side would hardly be tested.
        for (const RefToken& t : p) {
            switch (t.kind) {
            case 'c': made += t.ch; break;
            case '#': made += char('0' + rng() % 10); break;
            case 's': made += rng() % 2 ? 'B' : 'a'; break;
            case 'n': made += 'b'; break;
            case '?': made += letters[rng() % 6]; break;
            case '*': for (int i = int(rng() % 4); i > 0; --i) made += letters[rng() % 6];
            }
        }
        // Round 0 takes the made text as it is, round 1 replaces one character (by chance perhaps
        // with the same one), and rounds 2 to 5 use random texts. The expected answer comes from
        // referenceMatch in each of them.
        for (int k = 0; k < 6; ++k) {
            std::string s = made;
            if (k == 1 && !s.empty()) s[rng() % s.size()] = letters[rng() % 6];
            if (k >= 2) {
                s.clear();
                const int n = longRuns ? 60 + int(rng() % 200) : int(rng() % 12);
                // Rounds 2 and 3 draw from the first three letters only, a, b and A, which makes
                // near matches likelier. The order of the letters array therefore matters.
                for (int i = 0; i < n; ++i) s += letters[rng() % (k < 4 ? 3 : 6)];
            }
            ASSERT_EQ(pattern.matchesUtf8(s.data(), int(s.size())), referenceMatch(p, s)) << text.toStdString() << " ~ " << s;
        }
    }
}

// No time is measured here. A matcher that backtracks would still give the right answers, and
// would show only by the test taking very long.
TEST(LikePattern, LongPatternsAgainstLongTexts) {
    // Patterns at the engine's limit over texts as long: no quadratic backtracking to wait for.
    const std::string text(50000, 'a');
    // The text has no b, so the run fits at about 25000 places and fails at the b each time.
    // Trying each place from scratch would cost some 625 million comparisons.
    const QString run = QString(24998, u'a');
    EXPECT_FALSE(LikePattern(u'*' + run + QStringLiteral("b*")).matchesUtf8(text.data(), int(text.size())));
    const std::string withB = text + 'b';
    EXPECT_TRUE(LikePattern(u'*' + run + QStringLiteral("b*")).matchesUtf8(withB.data(), int(withB.size())));
    // The same trap with a "?" after each a: 24000 tokens that a plain substring search cannot
    // handle, because half of them accept any character.
    QString wild;
    for (int i = 0; i < 12000; ++i) wild += QStringLiteral("a?");
    EXPECT_FALSE(LikePattern(u'*' + wild + QStringLiteral("b*")).matchesUtf8(text.data(), int(text.size())));
    EXPECT_TRUE(LikePattern(u'*' + wild + QStringLiteral("b*")).matchesUtf8(withB.data(), int(withB.size())));
    // Longer than the engine's limit: refused when the filter is translated.
    const QString tooLong = QStringLiteral("[Nome] like '%1'").arg(QString(platform::sql::kMaxLikePatternBytes + 1, u'a'));
    try {
        platform::sql::translateFilter(tooLong);
        ADD_FAILURE() << "accepted";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrSyntax);
        // The refusal says why without repeating the 50 KB it refuses.
        EXPECT_LT(e.description().size(), 300) << e.description().size();
        // The message must quote the start of the filter, so the user can tell which condition was
        // refused, while the size check above keeps the quotation short.
        EXPECT_TRUE(e.description().contains(QStringLiteral("[Nome] like 'aaa"))) << e.description().toStdString();
        // The number is written out here, whereas the patterns are sized from
        // kMaxLikePatternBytes. A change of the limit has to be followed here by hand.
        EXPECT_TRUE(e.description().contains(QStringLiteral("longer than 50000 bytes"))) << e.description().toStdString();
    }
    // The limit itself is allowed: exactly kMaxLikePatternBytes letters pass, one more was refused
    // above.
    EXPECT_NO_THROW(platform::sql::translateFilter(
        QStringLiteral("[Nome] like '%1'").arg(QString(platform::sql::kMaxLikePatternBytes, u'a'))));
}

// --- the text order ----------------------------------------------------------------------------

int cmp(const QByteArray& a, const QByteArray& b) {
    const int c = platform::sql::compareText(a.constData(), int(a.size()), b.constData(), int(b.size()));
    // Reduces the result to -1, 0 or 1, since only its sign is meant to count. Without this the
    // tests could not compare two results for equality or negate one to get the other.
    return (c > 0) - (c < 0);
}

// Checks each pair both ways round and each triple for transitivity, as sorting depends on both.
// Broken and cut-off UTF-8 is in the list on purpose: such texts must take a consistent place too.
// The time grows with the cube of the list, so add texts sparingly.
TEST(TextOrder, IsATotalOrderThatIgnoresOnlyCase) {
    const QList<QByteArray> texts = {
        "", "a", "A", "ab", "Ab", "abc", "Èrcole", "ercole", "ERCOLE", "èrcole", "Ercolano", "e\xCC\x80rcole",
        "Straße", "STRASSE", "strasse", "Ærø", "aero", "Zoe", "zoë", "Ωμέγα", "ωμεγα", "Łódź", "lodz",
        "x\xF0\x9F\x98\x80", "x\xFF", "x\xC3", "x\xC3(", "\xE2\x82", "D'Angelo", "Dangelo", "De Luca", "10", "9",
        // Shared prefixes outside ASCII, then a difference in or outside ASCII, or a cut-off character.
        "Niccolò", "NICCOLÒ", "Niccolòa", "NiccolòB", "Niccolò\xCC\x80", "Niccol\xC3", "Niccol\xC3\xB2x", "èa", "èB", "Èb",
    };
    for (const QByteArray& a : texts)
        for (const QByteArray& b : texts) {
            // When a and b are the same entry this also demands 0, the only value equal to its own
            // negative.
            ASSERT_EQ(cmp(a, b), -cmp(b, a)) << a.toStdString() << " / " << b.toStdString();
            // Equal exactly when the texts differ in letter case alone.
            const bool sameFold = QString::fromUtf8(a).toCaseFolded() == QString::fromUtf8(b).toCaseFolded() &&
                                  QString::fromUtf8(a).size() == QString::fromUtf8(b).size();
            // Invalid bytes decode to U+FFFD and do not come back as they were, so a round trip
            // that returns the same bytes proves valid UTF-8. The length test in sameFold is for
            // ß, which folds to "ss": "Straße" has 6 characters and "STRASSE" 7, and the order
            // keeps them apart.
            const auto valid = [](const QByteArray& t) { return QString::fromUtf8(t).toUtf8() == t; };
            if (valid(a) && valid(b)) {
                EXPECT_EQ(cmp(a, b) == 0, sameFold) << a.toStdString() << " / " << b.toStdString();
            }
            for (const QByteArray& c : texts) {
                if (cmp(a, b) <= 0 && cmp(b, c) <= 0) {
                    ASSERT_LE(cmp(a, c), 0) << a.toStdString() << " / " << b.toStdString() << " / " << c.toStdString();
                }
            }
        }
}

TEST(TextOrder, PlainAsciiOrdersAsTheEnginesNocase) {
    std::mt19937 rng(7);
    // The characters "[", "_" and "`" lie between the capitals and the small letters in ASCII.
    // They show whether letters are folded down, as SQLite does, or up: "_" must come before "A",
    // which folding up would reverse.
    const std::string alphabet = "aAbBzZ_[`~ 09'-";
    for (int i = 0; i < 20000; ++i) {
        std::string a, b;
        for (int k = int(rng() % 6); k > 0; --k) a += alphabet[rng() % alphabet.size()];
        // b starts as a prefix of a, from nothing to the whole of it, and gains at most two
        // characters. Equal texts, pure prefixes and late differences thus come up often.
        b = a.substr(0, rng() % (a.size() + 1));
        for (int k = int(rng() % 3); k > 0; --k) b += alphabet[rng() % alphabet.size()];
        // Only the common length is compared, then the shorter text goes first: for "ab" and "abz"
        // the first step gives 0 and the second 2 - 3 = -1.
        int nocase = sqlite3_strnicmp(a.data(), b.data(), int(std::min(a.size(), b.size())));
        if (nocase == 0) nocase = int(a.size()) - int(b.size());
        EXPECT_EQ(cmp(QByteArray::fromStdString(a), QByteArray::fromStdString(b)), (nocase > 0) - (nocase < 0))
            << a << " / " << b;
    }
}

// --- filters and sorts over a real file --------------------------------------------------------

class DialectTest : public datatest::DataFixture {
protected:
    // The tables are written before db opens the file. The tests below list the IDs and names they
    // expect from these rows, so a changed row means checking those lists again. Nomi gets its IDs
    // in the order of insertion, which puts ROSSI just before rossi.
    void SetUp() override {
        DataFixture::SetUp();
        datatest::execSql(path, R"sql(
CREATE TABLE Valori (ID INTEGER PRIMARY KEY, A INTEGER, B REAL, T TEXT, U TEXT, D TEXT, C TEXT);
INSERT INTO Valori VALUES
  (1, 7, 2.5, 'Rossi', 'Mario', '2024-01-31', '7'),
  (2, 10, -3.5, 'rossini', NULL, '2024-01-31 10:30:00', '10'),
  (3, -7, 0.5, 'ÈRCOLE', 'Anna', '2023-12-25', 'x'),
  (4, 0, NULL, NULL, 'Luca', NULL, '9'),
  (5, 6, 1.5, 'd''Arco', 'Ugo', '2024-02-29', 'abc');
CREATE TABLE Nomi (ID INTEGER PRIMARY KEY, Nome TEXT);
INSERT INTO Nomi (Nome) VALUES ('Zanetti'), ('Èrcole'), ('Ercole'), ('Ercolano'), ('éva'), ('Eva'),
  ('Niccolò'), ('Nicola'), ('Ñúñez'), ('Nunez'), ('Straße'), ('Strasse'), ('Strauss'), ('Łukasz'),
  ('Lucia'), ('Ødegaard'), ('Odessa'), ('Ærø'), ('Aeri'), ('ROSSI'), ('rossi'), ('Çelik'), ('Cesare');
)sql");
        db = platform::sql::Database::open(path, {});
    }
    // Translates the filter, binds its literals and returns the matching IDs of Valori. The fixed
    // order by ID lets a test compare the result with a plain list.
    std::vector<int> ids(const QString& filter) {
        const auto f = platform::sql::translateFilter(filter);
        platform::sql::Statement st(*db, QStringLiteral("SELECT ID FROM Valori WHERE %1 ORDER BY ID").arg(f.sql));
        st.bindAll(f.params);
        std::vector<int> out;
        while (st.step()) out.push_back(int(st.columnInt64(0)));
        return out;
    }
    // Returns the names of Nomi in the order the translated sort gives. ID is added as the last
    // key, so names that compare equal come in record order and the result is the same on each
    // run.
    QStringList sorted(const QString& sort) {
        platform::sql::Statement st(*db, QStringLiteral("SELECT Nome FROM Nomi ORDER BY %1, ID").arg(platform::sql::translateSort(sort)));
        QStringList out;
        while (st.step()) out << st.column(0).toString();
        return out;
    }
    std::shared_ptr<platform::sql::Database> db;
};

// Rows with a Null drop out of a comparison and of its negation alike: row 4 has no T, so it is
// missing both from [T] = 'ROSSI' and from [T] <> 'rossi'.
TEST_F(DialectTest, EachOperatorOnASmallTable) {
    struct Case { const char* filter; std::vector<int> ids; };
    // Some rows are chosen to tell two readings apart. In "not [A] = 7 and [A] > 0" the Not covers
    // only the first comparison; if it covered both, rows 3 and 4 (A = -7 and 0) would match too.
    // "[D] = #2024-01-31#" finds row 1 but not row 2, whose time of 10:30 makes it later.
    const Case cases[] = {
        // Division is real; \ and Mod round their operands half to even, then divide whole.
        {"[A] / 2 = 3.5", {1}},
        {"[A] / 4 > 1.6", {1, 2}},
        {"[A] / [A] = 1", {1, 2, 3, 5}},                  // 0 / 0 is Null: no match, no failure
        {"[A] \\ 2 = 3", {1, 5}},
        {"[A] \\ 2 = -3", {3}},
        {"[B] \\ 1 = 2", {1, 5}},                         // 2.5 and 1.5 both round to 2
        {"[A] Mod 4 = 3", {1}},
        {"[A] Mod 4 = -3", {3}},                          // the remainder takes the dividend's sign
        {"[B] Mod 3 = 2", {1, 5}},
        {"[A] \\ 0 is null and [A] mod 0 is null", {1, 2, 3, 4, 5}},
        // & joins texts, Null counting as empty; it binds looser than +.
        {"[T] & [U] = 'RossiMario'", {1}},
        {"[T] & [U] = 'rossini'", {2}},
        {"[T] & [U] = 'Luca'", {4}},
        {"[ID] = 4 and (Null & Null) is null", {4}},
        {"[A] & 1 + 2 = '73'", {1}},
        // Text comparisons ignore letter case, not accents.
        {"[T] = 'ROSSI'", {1}},
        {"[T] = 'èrcole'", {3}},
        {"[T] = 'ercole'", {}},
        {"[T] <> 'rossi'", {2, 3, 5}},
        {"[T] < 'S'", {1, 2, 3, 5}},
        {"[T] < 'E'", {5}},
        {"[T] > 'rossi'", {2}},
        {"[T] >= 'ROSSINI'", {2}},
        {"[T] <= 'd''arco'", {5}},
        {"[T] Between 'D' And 'F'", {3, 5}},
        {"[T] In ('ROSSI', 'D''ARCO')", {1, 5}},
        {"[T] Not In ('ROSSI', 'D''ARCO')", {2, 3}},
        {"'rossi' = [T]", {1}},
        // Numbers compare as numbers.
        {"[A] > 8", {2}},
        {"[A] * 1 > 8", {2}},
        {"[A] In (7, 10)", {1, 2}},
        {"[A] Not In (7, 10)", {3, 4, 5}},
        {"[A] Not Between 0 And 7", {2, 3}},
        {"[C] = 10", {2}},
        {"[B] = -3.5", {2}},
        {"-[A] = 7", {3}},
        {"[A] - -1 = 8", {1}},
        {"2 + [A] * 2 = 16", {1}},
        {"([A] > 8) = True", {2}},
        // Patterns, Null tests and the few functions.
        {"[T] like 'ross*'", {1, 2}},
        {"[T] not like 'ross*'", {3, 5}},
        {"[T] like '*è*'", {3}},
        {"[C] like '#'", {1, 4}},
        {"[B] Is Null", {4}},
        {"[U] Is Not Null", {1, 3, 4, 5}},
        {"len([T]) = 6", {3, 5}},
        {"ucase([U]) like 'M*' or lcase([U]) = 'ugo'", {1, 5}},
        {"trim(' ' & [U] & ' ') = 'anna'", {3}},
        {"[Valori].[A] = 7", {1}},
        // Dates, written either way, compare by day and time.
        {"[D] = #2024-01-31#", {1}},
        {"[D] = #1/31/2024#", {1}},
        {"[D] > #1/31/2024#", {2, 5}},
        {"[D] = #2024-01-31 10:30#", {2}},
        {"[D] = #1/31/2024 10:30:00 AM#", {2}},
        {"[D] Between #2024-01-01# And #2024-01-31 23:59#", {1, 2}},
        {"[D] In (#12/25/2023#, #2/29/2024#)", {3, 5}},
        {"[D] < #2024-01-01#", {3}},
        // And, Or, Not in their classic precedence.
        {"not [A] = 7 and [A] > 0", {2, 5}},
        {"[A] = 7 or [A] = 10 and [B] > 0", {1}},
        {"not ([A] = 7 or [A] = 10) and not [T] is null", {3, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(ids(QString::fromUtf8(c.filter)), c.ids);
    }
}

// Format writes a date by the pattern's codes; any other value is its own text. A search for a
// date as the form shows it is one condition of a filter, its texts bound like any literal.
TEST_F(DialectTest, FormatWritesDatesAsThePatternSays) {
    struct Case { const char* value; const char* pattern; const char* text; };
    // A date without a time counts as midnight, and "T" may stand between the two. An impossible
    // day or hour, such as 30 February or 25:00, makes the value no date at all, so it comes back
    // unchanged. Brackets, dashes and spaces in the pattern are copied as they are.
    const Case cases[] = {
        {"1967-04-02", "dd/mm/yyyy", "02/04/1967"},  {"1967-04-02", "d/m/yy", "2/4/67"},
        {"1967-04-02", "m/d/yy", "4/2/67"},          {"2024-12-25", "yyyy.mm.dd", "2024.12.25"},
        {"2024-01-31 09:05:07", "dd/mm/yyyy hh:nn:ss", "31/01/2024 09:05:07"},
        {"2024-01-31T13:45", "h.nn", "13.45"},       {"2024-01-31", "hh:nn", "00:00"},
        {"2024-02-30", "dd/mm/yyyy", "2024-02-30"},  {"Rossi", "dd/mm/yyyy", "Rossi"},
        {"42", "dd/mm/yyyy", "42"},                  {"2024-01-31 25:00", "dd/mm/yyyy", "2024-01-31 25:00"},
        {"2024-01-31", "[dd] - ", "[31] - "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(platform::sql::formatText(QString::fromUtf8(c.value), QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text));
    }
    // The third filter needs both halves: '2023' finds row 3, while T is no date, so Format
    // returns it as it stands and 'ross*' finds rows 1 and 2. Row 4 has no date, and Format of
    // Null is Null, not an empty text.
    const std::pair<const char*, std::vector<int>> filters[] = {
        {"Format([D], 'dd/mm/yyyy') like '*/01/2024*'", {1, 2}},
        {"Format([D], 'dd/mm/yyyy hh:nn') = '31/01/2024 10:30'", {2}},
        {"Format([D], 'yyyy') = '2023' or Format([T], 'dd') like 'ross*'", {1, 2, 3}},
        {"Format([D], 'dd/mm/yyyy') is null", {4}},
    };
    for (const auto& [filter, expected] : filters) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(ids(QString::fromUtf8(filter)), expected);
    }
    const auto f = platform::sql::translateFilter(QStringLiteral("Format([D], 'dd/mm/yyyy') like '*02/04*'"));
    // The like text comes before the Format pattern, the reverse of how the filter reads. Whoever
    // changes the translation of like must keep this list in step with the parameters in the SQL.
    EXPECT_EQ(f.params, (QVariantList{QStringLiteral("*02/04*"), QStringLiteral("dd/mm/yyyy")}));
    // The pattern has to be present, a literal, and made of known codes: a word like "giorno", a
    // column or "ddd" is refused at translation, before any statement is prepared.
    for (const char* bad : {"Format([D], 'giorno dd') = 'x'", "Format([D], [T]) = 'x'", "Format([D]) = 'x'", "Format([D], 'ddd') = 'x'"}) {
        try {
            platform::sql::translateFilter(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrSyntax) << bad;
        }
    }
}

TEST_F(DialectTest, WhatTheDialectDoesNotKnowIsRefused) {
    // Each of these must fail in translateFilter itself. Parameter marks such as "?" and ":v" are
    // refused because the translation makes its own parameters, and the last entry is a digit
    // outside ASCII, which does not count as a number.
    const char* bad[] = {
        "[A] ^ 2 = 49", "[A] = 1 Xor [B] = 2", "foo([A]) = 1", "[D] = #2024-02-30#", "[D] = #13/1/2024#",
        "[D] = #2024-01-31", "[D] = #10:30#", "[D] = #1/31/2024 13:00 PM#", "[A] Between 1", "[A] In ()",
        "[A] Is 5", "[A] =", "= 1", "[A] Not 5", "Mod 2", "[A] = 1)", "([A] = 1", "ucase([T], 1) = 'x'",
        "[T] = 'x'; DROP TABLE Valori", "[T] = ?", "[T] = :v", "[A] = ١",
    };
    for (const char* f : bad) {
        try {
            platform::sql::translateFilter(QString::fromUtf8(f));
            ADD_FAILURE() << "accepted: " << f;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrSyntax) << f;
        }
    }
    // Half of a character in a literal: the engine would read another character there, a
    // wildcard perhaps. A whole character outside the basic plane is no half.
    for (const QString& text : {QString(QChar(0xD800)), QStringLiteral("ros") + QChar(0xDC00), QString(QChar(0xDC00)) + QChar(0xD800)}) {
        // The three texts are a high half alone, a low half alone after plain letters, and both
        // halves in the wrong order. The last one shows that the order has to be checked, not just
        // that the halves come in twos.
        try {
            platform::sql::translateFilter(QStringLiteral("[T] like '*") + text + QStringLiteral("*'"));
            ADD_FAILURE() << "accepted half of a character";
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrSyntax);
        }
    }
    EXPECT_NO_THROW(platform::sql::translateFilter(QStringLiteral("[T] = '\U0001F600'")));
    // Nesting that would exhaust the stack is refused, not followed.
    try {
        platform::sql::translateFilter(QString(100000, u'(') + QStringLiteral("1"));
        ADD_FAILURE() << "accepted deep nesting";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), ErrSyntax);
    }
    // Literals never reach the SQL text, and two minus signs never merge into a comment.
    const auto f = platform::sql::translateFilter(QStringLiteral("[Nome] like '*d''a*' And [Città]=\"Ro\"\"ma\" or [A]--1 = 0"));
    EXPECT_FALSE(f.sql.contains(QStringLiteral("--")));
    EXPECT_FALSE(f.sql.contains(QStringLiteral("Ro\"\"ma")));
    EXPECT_FALSE(f.sql.contains(QStringLiteral("d'a")));
    EXPECT_TRUE(f.sql.contains(QStringLiteral("\"Città\"")));
    // Doubled quotes are undone in the bound values: d''a becomes d'a and Ro""ma becomes Ro"ma.
    // Only the two texts are in the list; the numbers 1 and 0 are not passed as parameters.
    EXPECT_EQ(f.params, (QVariantList{QStringLiteral("*d'a*"), QStringLiteral("Ro\"ma")}));
    // A double quote inside a name is doubled in the SQL, otherwise it would end the quoted name
    // early.
    EXPECT_TRUE(platform::sql::translateFilter(QStringLiteral("[a\"b] is null")).sql.contains(QStringLiteral("\"a\"\"b\" IS NULL")));
    // Names may hold "%1" or "%2y". SQL put together by repeated arg() calls would take these for
    // placeholders and fill them.
    EXPECT_TRUE(platform::sql::translateFilter(QStringLiteral("[x%1] = [%2y]")).sql.contains(QStringLiteral("\"x%1\" COLLATE")));
    // Run for real as well: 7 - -1 is 8, so row 1 is found only if the second minus is kept as a
    // sign.
    EXPECT_EQ(ids(QStringLiteral("[A]--1 = 8")), (std::vector<int>{1}));
}

// A "]" of a name is doubled between the brackets: such names filter and sort, and a single
// "]" still ends the name, so nothing after it is read as part of the name.
TEST_F(DialectTest, NamesHoldingAClosingBracket) {
    datatest::execSql(path, R"sql(
CREATE TABLE Strani (ID INTEGER PRIMARY KEY, "Codice]" TEXT, "[Nota]" TEXT, "a]]b" INTEGER);
INSERT INTO Strani VALUES (1, 'A1', 'x', 1), (2, 'B2', 'y', 2), (3, 'A3', 'x', 3);
)sql");
    // Like ids(), but over Strani and with the caller's sort, so that a name is tried in the
    // filter and in the ORDER BY.
    auto run = [&](const QString& filter, const QString& sort) {
        const auto f = platform::sql::translateFilter(filter);
        // Both texts go into one arg() call, which replaces the marks in a single pass. With two
        // calls a "%2" inside the filter would be filled with the sort.
        platform::sql::Statement st(*db, QStringLiteral("SELECT ID FROM Strani WHERE %1 ORDER BY %2").arg(f.sql, platform::sql::translateSort(sort)));
        st.bindAll(f.params);
        std::vector<int> out;
        while (st.step()) out.push_back(int(st.columnInt64(0)));
        return out;
    };
    using platform::sql::bracketName;
    // Only the closing bracket is doubled; an opening one is left alone. So "[Nota]" becomes "[",
    // "[Nota", "]]" and "]".
    EXPECT_EQ(bracketName(QStringLiteral("Codice]")), QStringLiteral("[Codice]]]"));
    EXPECT_EQ(bracketName(QStringLiteral("[Nota]")), QStringLiteral("[[Nota]]]"));
    EXPECT_EQ(run(QStringLiteral("[Codice]]] like 'a*'"), QStringLiteral("[ID] DESC")), (std::vector<int>{3, 1}));
    EXPECT_EQ(run(bracketName(QStringLiteral("[Nota]")) + QStringLiteral(" = 'x'"), bracketName(QStringLiteral("Codice]"))),
              (std::vector<int>{1, 3}));
    // The column is named a]]b, with two brackets of its own, so four stand for them in the filter
    // and in the sort.
    EXPECT_EQ(run(QStringLiteral("[a]]]]b] >= 2"), QStringLiteral("[a]]]]b] DESC")), (std::vector<int>{3, 2}));
    // In each of these the "]]" is read as one bracket belonging to the name, so the name never
    // ends and the filter is refused.
    for (const char* bad : {"[Codice]] like 'a*'", "[Codice]]", "[a]]b", "[]] = 1"}) {
        try {
            run(QString::fromUtf8(bad), QStringLiteral("[ID]"));
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrSyntax) << bad;
        }
    }
}

TEST_F(DialectTest, SortOrdersAsciiAndAccented) {
    // An accent decides only between names otherwise alike: Ercole comes before Èrcole, yet Çelik
    // comes before Cesare because l precedes s. In the same way Æ is placed as "ae" and ß as "ss",
    // each after the plain spelling.
    const QStringList ascending = {
        "Aeri", "Ærø", "Çelik", "Cesare", "Ercolano", "Ercole", "Èrcole", "Eva", "éva", "Lucia", "Łukasz", "Niccolò",
        "Nicola", "Nunez", "Ñúñez", "Ødegaard", "Odessa", "ROSSI", "rossi", "Strasse", "Straße", "Strauss", "Zanetti",
    };
    EXPECT_EQ(sorted(QStringLiteral("[Nome]")), ascending);
    EXPECT_EQ(sorted(QStringLiteral("[Nome] ASC")), ascending);
    QStringList descending(ascending.rbegin(), ascending.rend());
    // Plain reversal puts rossi at 4 and ROSSI at 5. DESC does not reach the ID that sorted()
    // adds, so ROSSI, with the lower ID, still comes first.
    std::swap(descending[4], descending[5]);   // ROSSI and rossi are equal: the record order decides
    EXPECT_EQ(sorted(QStringLiteral("[Nome] DESC")), descending);
    EXPECT_EQ(sorted(QStringLiteral("[Nomi].[Nome] desc, [ID]")), descending);

    // The bare "1" is refused although SQL would take it: there it means the first column of the
    // result, not a field of the table.
    for (const char* bad : {"[Nome] DESC DESC", "[Nome]; DROP TABLE x", ", [Nome]", "[Nome] (1)", "1"}) {
        try {
            platform::sql::translateSort(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const Error& e) {
            EXPECT_EQ(e.number(), ErrSyntax) << bad;
        }
    }
}

}  // namespace
