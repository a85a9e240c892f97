// The query dialect on its own: like patterns and the translation of filters and sorts.
#include "platform/data/query_dialect.h"
#include "platform/host/error.h"

#include <gtest/gtest.h>

using platform::sql::LikePattern;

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
    };
    for (const Case& c : cases)
        EXPECT_EQ(LikePattern(QString::fromUtf8(c.pattern)).matches(QString::fromUtf8(c.value)), c.match)
            << c.pattern << " ~ " << c.value;
    // The UTF-8 path agrees with the decoded one.
    for (const Case& c : cases)
        EXPECT_EQ(LikePattern(QString::fromUtf8(c.pattern)).matchesUtf8(c.value, int(strlen(c.value))), c.match)
            << c.pattern << " ~ " << c.value;
}

TEST(FilterTranslation, LiteralsBecomeParametersAndNamesAreQuoted) {
    const auto f = platform::sql::translateFilter(QStringLiteral("[Nome] like '*d''a*' And [Città]=\"Ro\"\"ma\" or Attivo = True"));
    EXPECT_EQ(f.sql, QStringLiteral("\"Nome\" LIKE ? AND \"Città\" = ? OR \"Attivo\" = 1"));
    ASSERT_EQ(f.params.size(), 2);
    EXPECT_EQ(f.params[0].toString(), QStringLiteral("*d'a*"));
    EXPECT_EQ(f.params[1].toString(), QStringLiteral("Ro\"ma"));
    // A bracketed name holding a quote stays one identifier.
    EXPECT_EQ(platform::sql::translateFilter(QStringLiteral("[a\"b] is null")).sql, QStringLiteral("\"a\"\"b\" IS NULL"));
}

TEST(FilterTranslation, RejectsWhatCouldChangeTheStatement) {
    const char* bad[] = {
        "[Cognome] = 'x'; DROP TABLE Contatti", "1=1) OR (1=1",
        "[Cognome] = 'open", "[Cognome = 'x'", "randomblob(10) > 0", "[Nome] = ?", "[Nome] = :v",
    };
    for (const char* f : bad) {
        try {
            platform::sql::translateFilter(QString::fromUtf8(f));
            ADD_FAILURE() << "accepted: " << f;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::ErrSyntax) << f;
        }
    }
    // Two minus signs never merge into a comment.
    EXPECT_EQ(platform::sql::translateFilter(QStringLiteral("[A]--1")).sql, QStringLiteral("\"A\" - - 1"));
}

TEST(SortTranslation, KeysAndDirections) {
    EXPECT_EQ(platform::sql::translateSort(QStringLiteral("[Cognome]")), QStringLiteral("\"Cognome\" COLLATE NOCASE"));
    EXPECT_EQ(platform::sql::translateSort(QStringLiteral("[Cognome] DESC, Nome asc")),
              QStringLiteral("\"Cognome\" COLLATE NOCASE DESC, \"Nome\" COLLATE NOCASE ASC"));
    for (const char* bad : {"[Cognome] DESC DESC", "[Cognome]; DROP TABLE x", ", [Nome]", "[Cognome] (1)", "1"}) {
        try {
            platform::sql::translateSort(QString::fromUtf8(bad));
            ADD_FAILURE() << "accepted: " << bad;
        } catch (const platform::Error& e) {
            EXPECT_EQ(e.number(), platform::ErrSyntax) << bad;
        }
    }
}
