/*
 * Splits SQL text into tokens and judges from them whether a SELECT reads the rows of one table.
 * oneTable takes the tokens of scanSql, keeps those outside parentheses and walks them with one
 * index: SELECT, FROM, the table's name, an alias, then the clauses. It leaves at the first form
 * it refuses, with a translated reason in `why`. Offsets count from the start of the scanned text,
 * so a caller must cut that same string.
 */
#include "platform/data/sql_text.h"

#include "platform/data/query_dialect.h"

#include <QCoreApplication>
#include <algorithm>

namespace platform::sql {

// Enough of the engine's tokens to find a query's top-level clauses: comments, literals and
// quoted names are skipped whole, parentheses counted.
std::vector<SqlToken> scanSql(const QString& s) {
    std::vector<SqlToken> out;
    const int n = int(s.size());
    int depth = 0;
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            const int e = int(s.indexOf(QStringLiteral("*/"), i + 2));
            i = e < 0 ? n : e + 2;
            continue;
        }
        // Literals, numbers and punctuation keep this default, with only their first character as
        // text, so 'from' in single quotes can never pass for the keyword.
        SqlToken t{SqlToken::Other, QString(c), i, depth};
        if (c == u'\'' || c == u'"' || c == u'`') {
            QString text;
            int j = i + 1;
            while (j < n) {
                if (s[j] == c) {
                    // A doubled quote stands for one: "a""b" gives the name a"b.
                    if (j + 1 < n && s[j + 1] == c) { text += c; j += 2; continue; }
                    break;
                }
                text += s[j++];
            }
            if (c != u'\'') t = {SqlToken::Name, text, i, depth};
            // For an unclosed quote j is n, so i becomes n + 1, which still ends the loop.
            i = j + 1;
        } else if (c == u'[') {
            const int e = int(s.indexOf(u']', i + 1));
            t = {SqlToken::Name, s.mid(i + 1, (e < 0 ? n : e) - i - 1), i, depth};
            i = e < 0 ? n : e + 1;
        } else if (c.isLetter() || c == u'_') {
            int j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$')) ++j;
            t = {SqlToken::Word, s.mid(i, j - i), i, depth};
            i = j;
        } else if (c.isDigit()) {
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'.')) ++i;
        } else {
            if (c == u'(') ++depth;
            // Both parentheses carry the depth outside them, as t was built before an opening one
            // is counted: "(a)" gives 0, 1, 0.
            if (c == u')') t.depth = --depth;
            ++i;
        }
        out.push_back(std::move(t));
    }
    return out;
}

// A quoted name is of kind Name and so never matches, even when it spells a keyword.
bool isWord(const SqlToken& t, const char* w) {
    return t.kind == SqlToken::Word && t.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
}

bool isWordIn(const SqlToken& t, std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(), [&](const char* w) { return isWord(t, w); });
}

std::optional<OneTable> oneTable(const QString& sqlText, QString& why, OneTableNames names) {
    std::vector<SqlToken> top;
    for (SqlToken& t : scanSql(sqlText))
        if (t.depth == 0) top.push_back(std::move(t));
    // `why` is written only here, on refusal. The texts are marked at each call because the
    // translation tools cannot extract them from a variable.
    auto fail = [&](const char* w) {
        why = QCoreApplication::translate("platform::Recordset", w);
        return std::nullopt;
    };
    if (top.empty() || !isWord(top[0], "select")) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "is not a plain SELECT"));
    if (top.size() > 1 && isWord(top[1], "distinct")) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "uses DISTINCT"));
    size_t k = 1;
    while (k < top.size() && !isWord(top[k], "from")) ++k;
    if (k == top.size()) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads no table"));
    OneTable out;
    // In "SELECT a FROM t" this is 9; SqliteSource::finish inserts the identity columns at that
    // point.
    out.fromAt = top[k].begin;
    ++k;
    auto isNameAt = [&](size_t i) {
        return i < top.size() && (top[i].kind == SqlToken::Name || (top[i].kind == SqlToken::Word && !isWord(top[i], "select")));
    };
    if (!isNameAt(k)) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads a subquery, not a table"));
    // The kind is tested too, since a quoted name may itself be a dot.
    if (k + 1 < top.size() && top[k + 1].text == u'.' && top[k + 1].kind == SqlToken::Other) {
        const bool main = top[k].text.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0;
        if ((names == OneTableNames::FileTables && !main) || !isNameAt(k + 2))
            return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads a table of another database"));
        if (names == OneTableNames::SchemaQualified) out.schema = top[k].text;
        k += 2;
    }
    out.table = top[k++].text;
    // The arguments were dropped with the deeper tokens, but the parenthesis itself is at depth 0
    // and still shows.
    if (k < top.size() && top[k].text == u'(' && top[k].kind == SqlToken::Other) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "reads a function, not a table"));
    // Without these lists the alias step would swallow a keyword: in "t LEFT JOIN u", LEFT would
    // be taken as the alias of t.
    static const std::initializer_list<const char*> joins = {"join", "natural", "left", "right", "full", "inner", "cross", "outer"};
    static const std::initializer_list<const char*> clauses = {"where", "order", "limit", "group", "having", "window",
                                                               "union", "intersect", "except", "on", "using", "indexed", "not"};
    if (k < top.size() && isWord(top[k], "as")) {
        if (!isNameAt(k + 1)) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "has a form this record set cannot change"));
        k += 2;
    } else if (k < top.size() && (top[k].kind == SqlToken::Name ||
                                  (top[k].kind == SqlToken::Word && !isWordIn(top[k], joins) && !isWordIn(top[k], clauses)))) {
        ++k;   // an alias
    }
    if (k < top.size() && ((top[k].kind == SqlToken::Other && top[k].text == u',') || isWordIn(top[k], joins)))
        return fail(QT_TRANSLATE_NOOP("platform::Recordset", "joins tables"));
    // ON, USING, INDEXED and NOT are barred as aliases above but missing here, so "t INDEXED BY i"
    // is refused.
    if (k < top.size() && !isWordIn(top[k], {"where", "order", "limit", "group", "having", "window", "union", "intersect", "except"}))
        return fail(QT_TRANSLATE_NOOP("platform::Recordset", "has a form this record set cannot change"));
    // Only top-level words count, so a GROUP BY inside a subquery of the WHERE does not refuse the
    // query.
    for (; k < top.size(); ++k) {
        if (isWordIn(top[k], {"group", "having"})) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "groups its records"));
        if (isWord(top[k], "window")) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "computes its records"));
        if (isWordIn(top[k], {"union", "intersect", "except"})) return fail(QT_TRANSLATE_NOOP("platform::Recordset", "combines queries"));
    }
    return out;
}


// No names give an empty string, so a caller adding the list after other columns must leave out
// its own comma then.
QString quotedList(const QStringList& names) {
    QString out;
    for (const QString& n : names) {
        if (!out.isEmpty()) out += QStringLiteral(", ");
        out += quoteIdentifier(n);
    }
    return out;
}

}  // namespace platform::sql
