#pragma once
// The query dialect on PostgreSQL: the filters and sort orders that the dialect's one parse
// accepts (query_syntax.h), written as PostgreSQL SQL. Every name is quoted once, every value
// (texts, dates, numbers) is a parameter $1, $2, ... with its type, so nothing in a filter can
// change the statement around it.
//
// Texts compare and sort as over SQLite: letter case ignored, accents beside their base
// letters. Comparisons lower-case both sides (ICU's lower-casing) and compare them in the
// connection's ICU collation (it-x-icu); sorts order by the column in that collation, Nulls
// first (an index that serves such an order is made as (column COLLATE "it-x-icu" NULLS FIRST)). `like` becomes an anchored regular expression over the lower-cased text, matched
// code point by code point.
#include "platform/data/query_syntax.h"

#include <QString>
#include <functional>

namespace platform::sql::postgres {

// What a name in a filter or sort stands for: its SQL (quoted, as the server spells it) and
// its kind, from the column's type.
struct ResolvedName {
    QString sql;
    Expr::Kind kind = Expr::Unknown;
    // A column that holds no Null sorts with no NULLS clause, so that a plain index on it
    // (its primary key's) gives the order without a sort; a text keeps its NULLS FIRST, the
    // order of the index its collation needs anyway.
    bool nullable = true;
};
// Resolves a name's parts ([a], [t].[a]) against the record source's columns; throws 3075, as
// the file engine does, for a field it lacks and for one that is ambiguous up to letter case.
using NameResolver = std::function<ResolvedName(const QStringList& parts)>;

// The kind the dialect gives a column of a type (by OID).
Expr::Kind kindOfType(unsigned oid);

// Names quoted as written, of unknown kind: for SQL over no described source.
ResolvedName unresolvedName(const QStringList& parts);

struct Dialect {
    NameResolver resolve = unresolvedName;
    QString collation;        // the connection's textCollation(); empty leaves the database's order
    int firstParameter = 1;   // the number of the filter's first placeholder
};

// A filter as a condition; its params are the values of $first, $first+1, ... in order.
// Throws 3075 exactly where the dialect's parse does (and for a `like` pattern that is not a
// text, which a server cannot match in the dialect's way).
Fragment translateFilter(const QString& filter, const Dialect& dialect);

// A sort order as the list of an ORDER BY clause; empty for an empty order. Throws 3075.
QString translateSort(const QString& sort, const Dialect& dialect);

// The dialect's `like` pattern as an anchored regular expression (PostgreSQL's advanced
// syntax) over the lower-cased text: `*` any run, `?` one character, `#` one digit, [list] and
// [!list] with ranges; every other character stands for itself.
QString likeRegex(const QString& pattern);

}  // namespace platform::sql::postgres
