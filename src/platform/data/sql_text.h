#pragma once
// Enough of SQL's tokens to tell whether a record source's SELECT shows the rows of one table as
// they are, so that a record set over it can change them; the engines share it.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform::sql {

struct SqlToken {
    enum Kind { Word, Name, Other } kind;
    QString text;    // a word as written, a name without its quotes, or the character
    int begin = 0;   // offset in the text
    int depth = 0;   // parentheses around it
};

// The tokens of a text: comments, literals and quoted names ("...", [...], `...`) are skipped
// whole, parentheses counted.
std::vector<SqlToken> scanSql(const QString& s);

bool isWord(const SqlToken& t, const char* w);
bool isWordIn(const SqlToken& t, std::initializer_list<const char*> words);

struct OneTable {
    QString table;    // as written, without quotes
    QString schema;   // the qualifier written before it, where qualifiers name schemas
    int fromAt = -1;  // offset of the top-level FROM
};

// What may stand before a table's name and a dot: only "main" in a file (any other name is
// another database attached to it), any schema on a server.
enum class OneTableNames { FileTables, SchemaQualified };

// A SELECT that shows rows of one table as they are (a WHERE, an ORDER BY, a LIMIT and chosen
// columns allowed); otherwise nothing, and `why` says what it does instead.
std::optional<OneTable> oneTable(const QString& sqlText, QString& why, OneTableNames names = OneTableNames::FileTables);

// Names quoted once each (quoteIdentifier) and joined with ", ".
QString quotedList(const QStringList& names);

}  // namespace platform::sql
