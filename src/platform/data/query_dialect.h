#pragma once
// The query dialect of record sources, filters and sort orders, and its translation to SQLite.
// Filters and sorts are tokenised, never pasted: names become quoted identifiers, text literals
// become bound parameters, and only a fixed set of keywords and operators passes through, so
// no text inside a filter can change the statement around it.
#include <QString>
#include <QVariantList>
#include <vector>

namespace platform::sql {

// A piece of SQL with the values its `?` placeholders take, left to right.
struct Fragment {
    QString sql;
    QVariantList params;
    bool empty() const { return sql.isEmpty(); }
};

// A filter expression ("[Cognome] like '*ros*' and [Anno] > 1990") as an SQL condition.
// Throws Error 3075 when the expression has a token the dialect does not know.
Fragment translateFilter(const QString& filter);

// A sort order ("[Cognome] DESC, [Nome]") as the list of an ORDER BY clause; empty for an
// empty order. Throws Error 3075.
QString translateSort(const QString& sort);

// "name" with embedded quotes doubled.
QString quoteIdentifier(const QString& name);

// Whether a record source is SQL text rather than the name of a table or a saved query.
bool isSqlText(const QString& source);

// A table or query name with its brackets, if any, removed ("[Contatti]" -> "Contatti").
QString stripBrackets(const QString& name);

// A `like` pattern: `*` any run, `?` one character, `#` one digit, `[list]` / `[!list]` one
// character in (or not in) the list, ranges such as `a-z` allowed. Letter case is ignored.
class LikePattern {
public:
    explicit LikePattern(const QString& pattern);
    bool matches(const QString& value) const;
    // The same match over UTF-8 text, without decoding when the text is plain ASCII.
    bool matchesUtf8(const char* text, int length) const;

private:
    struct Token {
        enum Kind { Char, AnyOne, Digit, Set, Star } kind = Char;
        char16_t ch = 0;
        bool negated = false;
        std::vector<std::pair<char16_t, char16_t>> ranges;
    };
    template <class Unit>
    bool match(const Unit* s, int n) const;
    bool tokenMatches(const Token& t, char16_t c) const;
    std::vector<Token> tokens_;
};

}  // namespace platform::sql
