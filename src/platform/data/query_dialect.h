#pragma once
// The query dialect of record sources, filters and sort orders, and its translation to SQLite.
// Filters and sorts are parsed, never pasted: names become quoted identifiers, text and date
// literals become bound parameters, and only a fixed set of keywords, operators and functions
// passes through, so no text inside a filter can change the statement around it.
//
// Translated filters and sorts call functions and a collation that every connection of ours
// registers under private names; the engine's own LIKE, NOCASE and functions keep their
// meaning, so SQL stored in the file (views, triggers, CHECK constraints) means what it means
// to any other program.
#include <QString>
#include <QVariantList>
#include <string>
#include <vector>

namespace platform::sql {

// The private names of the dialect's functions and of its text order.
inline constexpr const char* kLikeFunction = "tavrion_like";          // (pattern, value)
inline constexpr const char* kConcatFunction = "tavrion_concat";      // a & b
inline constexpr const char* kIntDivFunction = "tavrion_intdiv";      // a \ b
inline constexpr const char* kModFunction = "tavrion_mod";            // a Mod b
inline constexpr const char* kUpperFunction = "tavrion_ucase";
inline constexpr const char* kLowerFunction = "tavrion_lcase";
inline constexpr const char* kFormatFunction = "tavrion_format";      // Format(value, pattern)
inline constexpr const char* kTextCollation = "tavrion_text";

// The longest `like` pattern, in UTF-8 bytes: the engine's own limit for its LIKE.
inline constexpr int kMaxLikePatternBytes = 50000;

// A piece of SQL with the values its `?` placeholders take, left to right.
struct Fragment {
    QString sql;
    QVariantList params;
    bool empty() const { return sql.isEmpty(); }
};

// A filter expression ("[Cognome] like '*ros*' and [Anno] > 1990") as an SQL condition.
// Text comparisons ignore letter case; `/` divides as real numbers, `\` and Mod work on
// numbers rounded to integers; `&` joins texts with Null as empty; #2024-01-31# and
// #1/31/2024# are dates. Throws Error 3075 for anything the dialect does not know.
Fragment translateFilter(const QString& filter);

// Format(value, 'pattern') of filters: a date, as the engine keeps it ("2024-01-31", with or
// without " 13:45:00" after it), written by the pattern's codes d, dd (day), m, mm (month),
// yy, yyyy (year), h, hh (hour), n, nn (minute), s, ss (second); the other characters of the
// pattern stand for themselves. Any other value comes back as its text, Null as Null. The
// pattern is a text literal, so that every engine can translate it; a letter that is no code
// makes the filter fail with 3075. formatText is the function itself, throwing 3075 for such
// a pattern.
QString formatText(const QString& value, const QString& pattern);

// A sort order ("[Cognome] DESC, [Nome]") as the list of an ORDER BY clause, texts in the
// dialect's order; empty for an empty order. Throws Error 3075.
QString translateSort(const QString& sort);

// "name" with embedded quotes doubled.
QString quoteIdentifier(const QString& name);

// A name as filters and sorts write it: between brackets, each "]" of it doubled
// ("Codice]" -> "[Codice]]]").
QString bracketName(const QString& name);

// Whether a record source is SQL text rather than the name of a table or a saved query.
bool isSqlText(const QString& source);

// A table or query name with its brackets, if any, removed ("[Contatti]" -> "Contatti").
QString stripBrackets(const QString& name);

// The dialect's order of two UTF-8 texts (<0, 0, >0): letter case is ignored, and letters with
// accents stand beside their base letters ("Èrcole" right after "Ercole"); texts that differ
// in more than case are never equal, so the order is total up to case. Plain ASCII texts order
// as the engine's NOCASE orders them.
int compareText(const char* a, int aBytes, const char* b, int bBytes);

// A `like` pattern: `*` any run, `?` one character, `#` one digit, `[list]` / `[!list]` one
// character in (or not in) the list, ranges such as `a-z` allowed. Letter case is ignored;
// characters are code points. Matching takes time about proportional to the text's length
// (times the pattern's length over 64 for the parts between stars that hold ?, # or lists).
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    // A pattern in UTF-8, as the engine passes it; a byte that is no UTF-8 stands for itself.
    LikePattern(const char* utf8, int length);
    bool matches(const QString& value) const;
    // The same match over UTF-8 text: plain ASCII as it is, other text decoded on the way
    // without a copy to UTF-16.
    bool matchesUtf8(const char* text, int length) const;

private:
    struct Token {
        enum Kind { Char, AnyOne, Digit, Set, Star } kind = Char;
        char32_t ch = 0;                     // folded
        bool negated = false;
        std::vector<std::pair<char32_t, char32_t>> ranges;
    };
    // A run of tokens between stars; each token takes exactly one character.
    struct Segment {
        int first = 0, length = 0;
        bool literal = true;                 // only Char tokens: searched with KMP
        std::vector<int> failure;            // KMP failure function, for literal runs
        std::vector<quint64> asciiMasks;     // bit-parallel masks per ASCII character, for runs of 17 to 64
    };
    void build(const std::u32string& pattern);
    bool matchDecoded(const unsigned char* text, int length, int ascii) const;
    // Over ASCII bytes, or over code points already folded.
    template <class Unit>
    bool match(const Unit* s, int n) const;
    template <class Unit>
    bool matchAt(const Segment& seg, const Unit* s) const;
    template <class Unit>
    int find(const Segment& seg, const Unit* s, int from, int to) const;
    void maskFor(const Segment& seg, char32_t c, quint64* out) const;
    bool tokenMatches(const Token& t, char32_t c) const;
    std::vector<Token> tokens_;
    std::vector<Segment> segments_;          // split at the stars; first and last may be empty
};

}  // namespace platform::sql
