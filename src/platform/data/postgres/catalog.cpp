/*
 * Finds tables and views in a PostgreSQL catalog by the name a user typed, and turns what it finds
 * into SQL. A name is cut into parts, looked up by findTable and described column by column in a
 * TableInfo, which the later functions take to build INSERT, UPDATE, DELETE and fetch-by-key
 * statements with numbered placeholders. The order in which those functions number placeholders is
 * the order in which the caller must bind its values. resolveBracketedNames uses the same lookup
 * to rewrite SQL text, so that bracketed names, and bare names in another letter case, reach the
 * tables and columns the server has.
 */
#include "platform/data/postgres/catalog.h"

#include "platform/data/postgres/connection.h"
#include "platform/host/error.h"

#include <QCoreApplication>
#include <algorithm>

namespace platform::sql::postgres {

namespace {

// For the text of messages, not for SQL: names go between apostrophes just as they are, while the
// statements below take theirs from quoteIdentifier.
QString quotedList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << u'\'' + n + u'\'';
    return q.join(QStringLiteral(", "));
}

// An exact part must agree letter for letter; any other ignores case. So "Contatti" in double
// quotes finds only Contatti, while [contatti] finds Contatti and CONTATTI alike.
bool matches(const NamePart& p, const QString& actual) {
    return p.exact ? p.text == actual : p.text.compare(actual, Qt::CaseInsensitive) == 0;
}

// The condition on a catalog name column that finds `part`: the server narrows by lower case
// (in ICU's lower-casing where it has it), and matches() decides on our side.
QString nameCondition(const QString& column, const QString& placeholder, const QString& collation) {
    // The collation is put on both sides of the comparison, or on neither when it is empty, so
    // that the two are lower-cased by the same rules. Names that differ only in case all pass
    // here, which is why findTable still checks each row with matches().
    const QString c = collation.isEmpty() ? QString() : QStringLiteral(" COLLATE ") + quoteIdentifier(collation);
    return QStringLiteral("lower(%1::text%3) = lower(%2::text%3)").arg(column, placeholder, c);
}

// Whether a column's type has an equality the whole-record condition can use.
bool comparedAsText(unsigned type) { return type == 114 /* json */ || type == 142 /* xml */ || type == 600 /* point */; }

}  // namespace

// Gives the parts in the order written, without their brackets or quotes. The text
// [vendite].[Righe ordine] gives vendite and Righe ordine, and a dot inside brackets or quotes
// does not divide. A bare part runs to the next dot, so it may hold spaces. A blank name gives no
// parts, which findTable refuses.
std::vector<NamePart> splitName(const QString& name) {
    std::vector<NamePart> out;
    const QString s = name.trimmed();
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        NamePart p;
        if (s[i] == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            // A bracket that is never closed drops the parts found so far and makes the whole text
            // one name: a.[b is looked up as a.[b.
            if (close < 0) return {{s, false}};
            p.text = s.mid(i + 1, close - i - 1);
            i = close + 1;
        } else if (s[i] == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (s[j] == u'"') {
                    // Two double quotes in a row stand for one in the name, as in SQL: "a""b" is
                    // the name a"b.
                    if (j + 1 < n && s[j + 1] == u'"') { p.text += u'"'; j += 2; continue; }
                    break;
                }
                p.text += s[j++];
            }
            // In PostgreSQL double quotes keep a name's letter case, so matches() compares this
            // part exactly.
            p.exact = true;
            // If the closing quote is lacking, j is n and i goes one past the end; the loops all
            // test i < n, so the part read so far is the last one.
            i = j + 1;
        } else {
            const qsizetype dot = s.indexOf(u'.', i);
            const qsizetype end = dot < 0 ? n : dot;
            p.text = s.mid(i, end - i).trimmed();
            i = end;
        }
        out.push_back(p);
        while (i < n && s[i].isSpace()) ++i;
        if (i < n && s[i] == u'.') ++i;
        while (i < n && s[i].isSpace()) ++i;
    }
    return out;
}

// The schema is always written, so the statement reaches this very table whatever the connection's
// search path is at the time.
QString TableInfo::sql() const { return quoteIdentifier(schema) + u'.' + quoteIdentifier(name); }

// Returns the place in `columns`, or -1 when no column has the name. Case is ignored even for a
// name spelled exactly: with columns Nome and NOME, asking for Nome throws, as both fit.
// resolveBracketedNames catches that error and leaves the name as written.
int TableInfo::column(const QString& wanted) const {
    int found = -1;
    QStringList candidates;
    for (int i = 0; i < int(columns.size()); ++i) {
        if (columns[size_t(i)].name.compare(wanted, Qt::CaseInsensitive) != 0) continue;
        // The search goes on after the first match, since the error must list each spelling that
        // fits.
        if (found < 0) found = i;
        candidates << columns[size_t(i)].name;
    }
    if (candidates.size() > 1)
        throw Error(ErrNoSuchField, QCoreApplication::translate("platform::Postgres",
            "The field name '%1' fits several fields of the table '%2' that differ only in letter case: %3.")
                                        .arg(wanted, name, quotedList(candidates)));
    return found;
}

NameResolver TableInfo::resolver() const {
    // The lambda holds a copy of the whole TableInfo, so the resolver stays valid after the object
    // it came from is gone; it does not see later changes to that object.
    return [t = *this](const QStringList& parts) {
        const QString& wanted = parts.back();
        // [table].[field] and [schema].[table].[field] name the same field of this table.
        if (parts.size() > 1 && parts[parts.size() - 2].compare(t.name, Qt::CaseInsensitive) != 0) return unresolvedName(parts);
        // Refused as the file engine refuses a filter on a field it lacks: the query cannot run.
        const auto cannotRun = [](const QString& why) {
            return Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The query cannot be run: %1").arg(why));
        };
        int i = -1;
        try {
            i = t.column(wanted);
        } catch (const Error& e) {
            // An ambiguous name leaves column() as ErrNoSuchField. It is thrown again as ErrSyntax
            // with the same description, so that a filter fails with one error number whether its
            // field is ambiguous or absent.
            throw cannotRun(e.description());
        }
        if (i < 0) throw cannotRun(QCoreApplication::translate("platform::Postgres", "the table '%1' has no field named '%2'").arg(t.name, wanted));
        const ColumnInfo& col = t.columns[size_t(i)];
        // The name goes back in the server's spelling, quoted: a filter on nome reaches the column
        // "Nome". The last value tells whether the column may hold Null.
        return ResolvedName{quoteIdentifier(col.name), kindOfType(col.type), !col.notNull};
    };
}

namespace {
// A relation's columns, their types and their places in the primary key, into `t`.
void readColumns(Connection& c, TableInfo& t);
}  // namespace

// The server narrows the candidates by lower-cased name, matches() decides on each, and the search
// path settles which schema wins. The result is one table with its columns filled in; none, or
// several that cannot be told apart, throws ErrNoSuchTable.
TableInfo findTable(Connection& c, const QString& name) {
    std::vector<NamePart> parts = splitName(name);
    // At most a schema and a table: a name of three parts, such as database.schema.table, is
    // refused without asking the server.
    if (parts.empty() || parts.size() > 2 || parts.back().text.isEmpty())
        throw Error(ErrNoSuchTable, QCoreApplication::translate("platform::Recordset", "The database has no table or query named '%1'.").arg(name));
    const NamePart relation = parts.back();
    const std::optional<NamePart> schema = parts.size() == 2 ? std::optional<NamePart>(parts[0]) : std::nullopt;
    // The candidates with what the user may do with each: found and described in two statements
    // with the columns' (readColumns).
    QString sql = QStringLiteral(
        "SELECT c.oid, n.nspname, c.relname, c.relkind, coalesce(array_position(current_schemas(true), n.nspname), 0), "
        "has_table_privilege(c.oid, 'SELECT') OR has_any_column_privilege(c.oid, 'SELECT'), "
        "has_table_privilege(c.oid, 'INSERT') OR has_any_column_privilege(c.oid, 'INSERT'), "
        "has_table_privilege(c.oid, 'UPDATE') OR has_any_column_privilege(c.oid, 'UPDATE'), "
        "has_table_privilege(c.oid, 'DELETE') "
        "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'p', 'v', 'm', 'f') AND %1 AND ").arg(nameCondition(QStringLiteral("c.relname"), QStringLiteral("$1"), c.textCollation()));
    QVariantList args{relation.text};
    if (schema) {
        sql += nameCondition(QStringLiteral("n.nspname"), QStringLiteral("$2"), c.textCollation());
        args << schema->text;
    } else {
        // Without a schema only those of the search path are looked in, including the ones the
        // server searches implicitly, such as pg_catalog. A table elsewhere is found only when its
        // schema is written.
        sql += QStringLiteral("n.nspname = ANY (current_schemas(true))");
    }
    // Column 5 is the schema's place in the search path, and the loop below relies on this order
    // to stop at the first schema that has the name. With the path app, public the schemas are
    // pg_catalog, app, public: a table in both app and public comes with ranks 2 and 3, and app's
    // is taken.
    sql += QStringLiteral(" ORDER BY 5, 2, 3");
    const Result r = c.execPrepared(sql, args);
    struct Candidate { unsigned oid; QString schema, name; char kind; int rank; int row; };
    std::vector<Candidate> found;
    for (int i = 0; i < r.rows(); ++i) {
        // The row number is kept because matches() may pass over rows: a candidate's place in
        // `found` need not be its row in the result, from which the privileges are read later.
        Candidate k{r.text(i, 0).toUInt(), r.text(i, 1), r.text(i, 2), r.text(i, 3).toLatin1().at(0), r.text(i, 4).toInt(), i};
        if (!matches(relation, k.name) || (schema && !matches(*schema, k.schema))) continue;
        // The first schema of the search path that has the name hides the later ones.
        if (!schema && !found.empty() && k.rank != found.front().rank) break;
        found.push_back(k);
    }
    if (found.empty())
        throw Error(ErrNoSuchTable, QCoreApplication::translate("platform::Recordset", "The database has no table or query named '%1'.").arg(name));
    // Lower ranked schemas are already cut off, so what is left differs only in the letter case of
    // the table or of the schema that was given. Guessing could open the wrong table, hence the
    // refusal.
    if (found.size() > 1) {
        QStringList names;
        for (const Candidate& k : found) names << k.schema + u'.' + k.name;
        throw Error(ErrNoSuchTable, QCoreApplication::translate("platform::Postgres",
            "The name '%1' fits several tables that differ only in letter case: %2. Write it as the server spells it, in double quotes.")
                                        .arg(name, quotedList(names)));
    }
    TableInfo t;
    t.oid = found[0].oid;
    t.schema = found[0].schema;
    t.name = found[0].name;
    t.kind = found[0].kind;
    const int row = found[0].row;
    // The flags are columns 5 to 8 of the SELECT, in its order. A privilege on a single column is
    // enough for the first three; DELETE is granted only on whole tables in PostgreSQL, so it has
    // no column check.
    t.canSelect = r.value(row, 5).toBool();
    t.canInsert = r.value(row, 6).toBool();
    t.canUpdate = r.value(row, 7).toBool();
    t.canDelete = r.value(row, 8).toBool();
    readColumns(c, t);
    return t;
}

// Looks the relation up by its number, so neither letter case nor the search path plays a part,
// and a table renamed meanwhile is still found. Unlike findTable it does not restrict the kind of
// relation. A number that no longer exists throws ErrNoSuchTable.
TableInfo describeTable(Connection& c, unsigned oid) {
    // Two statements, as a record source is described at every open: the relation with what the
    // user may do with it, then its columns with their places in the primary key.
    TableInfo t;
    // Column privileges count too: a user who may change some fields may edit.
    const Result rel = c.execPrepared(QStringLiteral(
        "SELECT n.nspname, c.relname, c.relkind, "
        "has_table_privilege(c.oid, 'SELECT') OR has_any_column_privilege(c.oid, 'SELECT'), "
        "has_table_privilege(c.oid, 'INSERT') OR has_any_column_privilege(c.oid, 'INSERT'), "
        "has_table_privilege(c.oid, 'UPDATE') OR has_any_column_privilege(c.oid, 'UPDATE'), "
        "has_table_privilege(c.oid, 'DELETE') "
        "FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.oid = $1::oid"), {qlonglong(oid)});
    if (rel.rows() == 0)
        throw Error(ErrNoSuchTable, QCoreApplication::translate("platform::Postgres", "The database has no table numbered %1 any more.").arg(oid));
    t.oid = oid;
    t.schema = rel.text(0, 0);
    t.name = rel.text(0, 1);
    // The server's one-letter kind: r for a table, p for a partitioned one, v for a view, m for a
    // materialized view, f for a foreign table.
    t.kind = rel.text(0, 2).toLatin1().at(0);
    t.canSelect = rel.value(0, 3).toBool();
    t.canInsert = rel.value(0, 4).toBool();
    t.canUpdate = rel.value(0, 5).toBool();
    t.canDelete = rel.value(0, 6).toBool();
    readColumns(c, t);
    return t;
}

namespace {
// Needs t.oid set and both lists still empty, as it appends to them. Columns come in the table's
// own order, without dropped ones and without system columns, whose numbers are below 1. A view
// has no primary key index, so its primaryKey stays empty.
void readColumns(Connection& c, TableInfo& t) {
    const Result cols = c.execPrepared(QStringLiteral(
        "SELECT a.attname, a.atttypid, a.attnotnull, a.attidentity <> '', a.attgenerated <> '', "
        "coalesce(pg_catalog.pg_get_expr(d.adbin, d.adrelid), ''), pg_catalog.format_type(a.atttypid, NULL), a.attnum, "
        "pg_catalog.format_type(a.atttypid, a.atttypmod), "
        "coalesce((SELECT k.ord FROM pg_catalog.pg_index i CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) "
        "WHERE i.indrelid = a.attrelid AND i.indisprimary AND k.attnum = a.attnum), 0) "
        "FROM pg_catalog.pg_attribute a LEFT JOIN pg_catalog.pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
        "WHERE a.attrelid = $1::oid AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"), {qlonglong(t.oid)});
    std::vector<std::pair<int, QString>> key;
    for (int i = 0; i < cols.rows(); ++i) {
        ColumnInfo col;
        col.name = cols.text(i, 0);
        col.type = cols.text(i, 1).toUInt();
        col.notNull = cols.value(i, 2).toBool();
        col.identity = cols.value(i, 3).toBool();
        col.generated = cols.value(i, 4).toBool();
        // The catalog keeps a generated column's formula in the same place as a default. It is
        // left out here, so that it is not taken for a value a new row starts with.
        col.defaultExpression = col.generated ? QString() : cols.text(i, 5);
        // The type without its length or precision, such as numeric, which rowsByKey uses for
        // arrays; declaredType below keeps them, as in numeric(10,2), for the casts of
        // whereClause.
        col.typeName = cols.text(i, 6);
        // The server's own column number. Dropped columns leave gaps in it, so it cannot be
        // derived from the place in `columns`.
        col.number = cols.text(i, 7).toInt();
        col.declaredType = cols.text(i, 8);
        // Places in the key count from 1, and the query gives 0 for a column outside it.
        if (const int place = cols.text(i, 9).toInt(); place > 0) {
            col.inPrimaryKey = true;
            key.emplace_back(place, col.name);
        }
        t.columns.push_back(col);
    }
    // The key is put in its declared order, which may differ from the columns'. For a table (a, b)
    // with PRIMARY KEY (b, a) the loop gathers (2, a) and (1, b), and sorting gives b, a.
    std::sort(key.begin(), key.end());
    for (const auto& k : key) t.primaryKey << k.second;
}
}  // namespace

// Value i of the caller's list goes to placeholder i + 1, in the order of `columns`. For columns a
// and b returning id it ends in ("a", "b") VALUES ($1, $2) RETURNING "id".
QString insertReturning(const TableInfo& t, const QStringList& columns, const QStringList& returning) {
    QString sql = QStringLiteral("INSERT INTO ") + t.sql();
    // A row with no field written needs its own form, since PostgreSQL does not accept an empty
    // column list with empty VALUES.
    if (columns.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QStringList names, values;
        for (int i = 0; i < columns.size(); ++i) {
            names << quoteIdentifier(columns[i]);
            values << u'$' + QString::number(i + 1);
        }
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + values.join(QStringLiteral(", ")) + u')';
    }
    // RETURNING brings back what the server stored, so a key made by a default or a sequence is
    // known without a second query.
    if (!returning.isEmpty()) {
        QStringList names;
        for (const QString& r : returning) names << quoteIdentifier(r);
        sql += QStringLiteral(" RETURNING ") + names.join(QStringLiteral(", "));
    }
    return sql;
}

namespace {
// Condition i uses placeholder first + i, so the caller binds one value for each name, Null
// included. IS NOT DISTINCT FROM makes Null equal to Null; with a plain = a row holding a Null
// would never match its own values.
QString whereClause(const TableInfo& t, const QStringList& where, int first) {
    QStringList conditions;
    for (int i = 0; i < where.size(); ++i) {
        // A name that is not among the table's columns, such as a system column, which readColumns
        // leaves out, gives -1: its placeholder then goes without a cast and is compared in the
        // plain way.
        const int c = t.column(where[i]);
        const ColumnInfo* col = c >= 0 ? &t.columns[size_t(c)] : nullptr;
        const unsigned type = col ? col->type : 0;
        // The value as the column's own type, so that it compares as the stored one does (a
        // real read as a double is a real again; a text is the column's text type).
        const QString p = col ? QStringLiteral("CAST($") + QString::number(first + i) + QStringLiteral(" AS ") + col->declaredType + u')'
                              : u'$' + QString::number(first + i);
        // Names are joined by concatenation: whatever a name holds, it stays one quoted name.
        const QString name = quoteIdentifier(where[i]);
        // The branches are tried in this order, so a key column is compared by equality whatever
        // its type. PostgreSQL has no = for json, xml and point, hence the comparison of their
        // text. A time is added to a fixed date to make a timestamp that date_trunc can cut, then
        // cast back: 10:15:30.123456 becomes 10:15:30.123, and the date has no effect.
        if (col && col->inPrimaryKey)   // never Null: equality, which the key's index serves
            conditions << name + QStringLiteral(" = ") + p;
        else if (comparedAsText(type))
            conditions << QStringLiteral("CAST(") + name + QStringLiteral(" AS text) IS NOT DISTINCT FROM CAST($") +
                              QString::number(first + i) + QStringLiteral(" AS text)");
        else if (type == OidTimestamp || type == OidTimestampTz)   // as read: to the millisecond
            conditions << QStringLiteral("date_trunc('milliseconds', ") + name + QStringLiteral(") IS NOT DISTINCT FROM ") + p;
        else if (type == OidTime)
            conditions << QStringLiteral("CAST(date_trunc('milliseconds', DATE '2000-01-01' + ") + name +
                              QStringLiteral(") AS time) IS NOT DISTINCT FROM ") + p;
        else
            conditions << name + QStringLiteral(" IS NOT DISTINCT FROM ") + p;
    }
    // An empty list gives no WHERE at all, and an UPDATE or DELETE built on it covers the whole
    // table. Callers must pass the columns that single out the row.
    return conditions.isEmpty() ? QString() : QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
}
}  // namespace

// The same clause for statements built elsewhere; `first` is the number after the last placeholder
// that the statement already uses.
QString whereRecord(const TableInfo& t, const QStringList& where, int first) { return whereClause(t, where, first); }

// The new values are bound first, then those the row is expected to hold: setting a and b where id
// gives $1 and $2 in SET and $3 in WHERE. A column may stand in both lists, with its new value and
// its old one. `set` must not be empty, as SET without an assignment is not valid SQL.
QString updateWhere(const TableInfo& t, const QStringList& set, const QStringList& where) {
    QStringList assignments;
    for (int i = 0; i < set.size(); ++i) assignments << quoteIdentifier(set[i]) + QStringLiteral(" = $") + QString::number(i + 1);
    return QStringLiteral("UPDATE ") + t.sql() + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", ")) +
           whereClause(t, where, int(set.size()) + 1);
}

// No values come before the condition, so its placeholders start at $1.
QString deleteWhere(const TableInfo& t, const QStringList& where) {
    return QStringLiteral("DELETE FROM ") + t.sql() + whereClause(t, where, 1);
}

namespace {

// A piece is only a range of the source text, with `end` just past its last character, so edits
// can be made by position. Verbatim covers literals, quoted names, comments and numbers; Other is
// a single character such as a dot, a comma or a parenthesis.
struct SqlPiece {
    enum Kind { Verbatim, Word, Bracket, Other } kind;
    qsizetype begin, end;   // in the text; a bracket's name is text[begin + 1, end - 1)
};

// The text cut into what the rewrite must tell apart: literals, quoted names, comments and
// dollar-quoted bodies are kept whole and verbatim.
std::vector<SqlPiece> cutSql(const QString& s) {
    // Each turn adds one piece and goes on from its end, so the pieces stand in text order and
    // never overlap. White space belongs to none: two pieces touch only where one's end is the
    // other's begin.
    std::vector<SqlPiece> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Returns the position just past the closing quote, or n when there is none. A doubled quote
    // does not close, and a backslash hides the next character only where the caller says so.
    auto skipQuoted = [&](qsizetype from, QChar q, bool backslash) {
        qsizetype j = from + 1;
        while (j < n) {
            if (backslash && s[j] == u'\\') { j += 2; continue; }
            if (s[j] == q) {
                if (j + 1 < n && s[j + 1] == q) { j += 2; continue; }
                return j + 1;
            }
            ++j;
        }
        return n;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
        qsizetype j = i + 1;
        SqlPiece::Kind kind = SqlPiece::Other;
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            j = s.indexOf(u'\n', i);
            j = j < 0 ? n : j;
            kind = SqlPiece::Verbatim;
        } else if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            int depth = 0;   // the server's block comments nest
            j = i;
            while (j < n) {
                if (s[j] == u'/' && j + 1 < n && s[j + 1] == u'*') { ++depth; j += 2; continue; }
                if (s[j] == u'*' && j + 1 < n && s[j + 1] == u'/') { j += 2; if (--depth == 0) break; continue; }
                ++j;
            }
            kind = SqlPiece::Verbatim;
        } else if (c == u'\'') {
            // Backslashes escape only in an E'...' string, and the E must stand alone rather than
            // end a longer word. In E'a\'b' the middle quote is part of the text; in a plain
            // string the backslash is an ordinary character.
            const bool escapes = i > 0 && (s[i - 1] == u'E' || s[i - 1] == u'e') && (i < 2 || !(s[i - 2].isLetterOrNumber() || s[i - 2] == u'_'));
            j = skipQuoted(i, c, escapes);
            kind = SqlPiece::Verbatim;
        } else if (c == u'"') {
            j = skipQuoted(i, c, false);
            kind = SqlPiece::Verbatim;
        } else if (c == u'$' && !(i > 0 && (s[i - 1].isLetterOrNumber() || s[i - 1] == u'_'))) {
            // Looks for a dollar-quoted body, from $$ or $body$ to the same tag again. A digit
            // stops the scan, so the parameter $1 is not taken for a tag: its $ becomes a piece of
            // its own.
            qsizetype t = i + 1;
            while (t < n && (s[t].isLetterOrNumber() || s[t] == u'_') && !s[t].isDigit()) ++t;
            if (t < n && s[t] == u'$') {
                const QString tag = s.mid(i, t - i + 1);
                const qsizetype close = s.indexOf(tag, t + 1);
                j = close < 0 ? n : close + tag.size();
                kind = SqlPiece::Verbatim;
            }
        } else if (c == u'[') {
            const qsizetype close = s.indexOf(u']', i + 1);
            // Empty brackets, as in integer[], or a pair with another [ inside are not a name; the
            // [ then becomes a single Other piece and the cutting goes on after it.
            if (close > i + 1 && s.mid(i + 1, close - i - 1).indexOf(u'[') < 0) {
                j = close + 1;
                kind = SqlPiece::Bracket;
            }
        } else if (c.isLetter() || c == u'_') {
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'_' || s[j] == u'$')) ++j;
            kind = SqlPiece::Word;
        } else if (c.isDigit()) {
            while (j < n && (s[j].isLetterOrNumber() || s[j] == u'.')) ++j;
            // A number is kept whole, so that the dot in 1.5 is not read as one between names, nor
            // the e in 1e5 as a column.
            kind = SqlPiece::Verbatim;
        }
        out.push_back({kind, i, j});
        i = j;
    }
    return out;
}

// The list serves three decisions in resolveBracketedNames: a word in it ends the FROM list,
// cannot be an alias or a column to correct, and leaves a following bracket to be read as a name
// instead of a subscript. Adding a word changes all three.
bool isKeyword(const QString& w) {
    static const QStringList words = {
        QStringLiteral("select"), QStringLiteral("from"), QStringLiteral("join"), QStringLiteral("where"), QStringLiteral("and"),
        QStringLiteral("or"), QStringLiteral("not"), QStringLiteral("on"), QStringLiteral("by"), QStringLiteral("as"),
        QStringLiteral("distinct"), QStringLiteral("case"), QStringLiteral("when"), QStringLiteral("then"), QStringLiteral("else"),
        QStringLiteral("in"), QStringLiteral("is"), QStringLiteral("like"), QStringLiteral("ilike"), QStringLiteral("between"),
        QStringLiteral("having"), QStringLiteral("group"), QStringLiteral("order"), QStringLiteral("union"), QStringLiteral("all"),
        QStringLiteral("any"), QStringLiteral("exists"), QStringLiteral("with"), QStringLiteral("values"), QStringLiteral("limit"),
        QStringLiteral("offset"), QStringLiteral("asc"), QStringLiteral("desc"), QStringLiteral("using"), QStringLiteral("end"),
        QStringLiteral("intersect"), QStringLiteral("except"), QStringLiteral("returning"), QStringLiteral("set"),
        QStringLiteral("null"), QStringLiteral("true"), QStringLiteral("false"), QStringLiteral("nulls"), QStringLiteral("first"),
        QStringLiteral("last"), QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("inner"), QStringLiteral("outer"),
        QStringLiteral("full"), QStringLiteral("cross"), QStringLiteral("natural"), QStringLiteral("lateral"), QStringLiteral("fetch"),
        QStringLiteral("only"), QStringLiteral("rows"), QStringLiteral("row"), QStringLiteral("collate"), QStringLiteral("escape"),
        QStringLiteral("similar"), QStringLiteral("over"), QStringLiteral("partition"), QStringLiteral("filter"), QStringLiteral("some"),
        QStringLiteral("interval"), QStringLiteral("current_date"), QStringLiteral("current_timestamp"), QStringLiteral("current_time"),
    };
    return words.contains(w.toLower());
}

}  // namespace

// Works in three passes over the pieces: the tables of FROM and JOIN, then the other bracketed
// names, then names written bare. With a table public.Contatti that has Nome, SELECT [nome] FROM
// [contatti] becomes SELECT "Nome" FROM "public"."Contatti". A name that cannot be resolved is no
// error here: the server reports it when the statement runs.
QString resolveBracketedNames(Connection& c, const QString& sql) {
    const std::vector<SqlPiece> pieces = cutSql(sql);
    const size_t n = pieces.size();
    auto text = [&](size_t i) { return sql.mid(pieces[i].begin, pieces[i].end - pieces[i].begin); };
    auto nameOf = [&](size_t i) { return sql.mid(pieces[i].begin + 1, pieces[i].end - pieces[i].begin - 2); };
    // Checks the bound itself, so callers may ask about i + 1 at the last piece.
    auto isDot = [&](size_t i) { return i < n && pieces[i].kind == SqlPiece::Other && text(i) == u"."; };
    // Which brackets are names: not a subscript, which follows a name, a ")" or "]", or ARRAY.
    std::vector<bool> isName(n, false);
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i].kind != SqlPiece::Bracket) continue;
        bool subscript = false;
        if (i > 0) {
            const QString b = text(i - 1);
            const bool adjacent = pieces[i - 1].end == pieces[i].begin;
            // So tags[1], "tags"[1] and the second bracket of [tags][1] are subscripts, while the
            // bracket in SELECT [a], which follows a keyword, is a name. After a quoted name or
            // another bracket only a bracket that touches it counts, since one set apart may be an
            // alias.
            switch (pieces[i - 1].kind) {
            case SqlPiece::Word: subscript = !isKeyword(b) || b.compare(QLatin1String("array"), Qt::CaseInsensitive) == 0; break;
            case SqlPiece::Verbatim: subscript = adjacent && b.startsWith(u'"'); break;
            case SqlPiece::Bracket: subscript = adjacent; break;
            case SqlPiece::Other: subscript = b == u")" || b == u"]"; break;
            }
        }
        isName[i] = !subscript;
    }
    // A range of the original text and what replaces it. Edits are gathered first and applied
    // together at the end, so the positions of the pieces stay true during all passes.
    struct Edit { qsizetype begin, end; QString text; };
    std::vector<Edit> edits;
    // Marks the pieces of table names the first pass has settled, so that the later passes do not
    // edit them again or take them for columns.
    std::vector<bool> done(n, false);
    // The tables: a bracketed name (with a bracketed schema before a dot, or not) first in
    // FROM, after JOIN, or after a comma of the FROM list.
    std::vector<TableInfo> tables;
    std::vector<std::pair<QString, size_t>> aliases;   // an alias and its table's place in `tables`
    bool inFrom = false;
    // Must run right after the table is pushed, because the alias is tied to the last one. It is
    // kept as an index, as growing the vector would leave a pointer dangling.
    auto noteAlias = [&](size_t last) {
        // [Contatti] AS c, [Contatti] c: the columns of c are the table's.
        size_t a = last + 1;
        if (a < n && pieces[a].kind == SqlPiece::Word && text(a).compare(QLatin1String("as"), Qt::CaseInsensitive) == 0) ++a;
        if (a < n && pieces[a].kind == SqlPiece::Word && !isKeyword(text(a))) aliases.emplace_back(text(a), tables.size() - 1);
    };
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i].kind == SqlPiece::Word) {
            const QString w = text(i).toLower();
            if (w == u"from" || w == u"join") {
                inFrom = true;
                continue;
            }
            // Another keyword closes the list, so that a comma in ORDER BY does not introduce a
            // table. In FROM a LEFT JOIN b, LEFT closes it and JOIN opens it again.
            if (isKeyword(w)) {
                inFrom = false;
                continue;
            }
            // A table written bare where FROM, JOIN or a comma of the FROM list puts one: the
            // server reads it in lower case; where no table has that name but one has it in
            // another case (as a file would find it), that one is meant.
            if (!inFrom || i == 0 || done[i]) continue;
            const QString before = text(i - 1).toLower();
            // A name followed by a parenthesis is a function, as in FROM generate_series(1, 3),
            // and is not looked up as a table.
            if ((before != u"from" && before != u"join" && before != u",") || (i + 1 < n && text(i + 1) == u"(")) continue;
            const bool qualified = isDot(i + 1) && i + 2 < n && (pieces[i + 2].kind == SqlPiece::Word || pieces[i + 2].kind == SqlPiece::Bracket);
            const size_t last = qualified ? i + 2 : i;
            // The name is tried in two ways. For Contatti, asRead is "contatti" in quotes, which
            // matches only what the server itself would find; loose is Contatti without quotes,
            // which matches any letter case and is tried only when the first fails.
            QString asRead, loose;
            bool bracketed = false;
            // Steps by two to pass over the dot between schema and table.
            for (size_t k = i; k <= last; k += 2) {
                if (k > i) asRead += u'.', loose += u'.';
                if (pieces[k].kind == SqlPiece::Bracket) {
                    bracketed = true;
                    asRead += text(k);
                    loose += text(k);
                } else {
                    asRead += quoteIdentifier(text(k).toLower());
                    loose += text(k);
                }
            }
            std::optional<TableInfo> info;
            bool asWritten = false;
            try {
                info = findTable(c, asRead);
                asWritten = !bracketed;
            } catch (const Error&) {
                try {
                    info = findTable(c, loose);
                } catch (const Error&) {
                    // No such table, or several: left for the server to say so.
                }
            }
            if (!info) continue;
            // When the server would find the name by itself, the text is left alone. Otherwise it
            // is replaced by the full quoted name, also when a part was in brackets, which the
            // server does not read as quotes.
            if (!asWritten) edits.push_back({pieces[i].begin, pieces[last].end, info->sql()});
            for (size_t k = i; k <= last; ++k) done[k] = true;
            tables.push_back(*info);
            noteAlias(last);
            continue;
        }
        if (pieces[i].kind == SqlPiece::Verbatim && inFrom && i > 0 && text(i).startsWith(u'"')) {
            // A table in double quotes is the server's as written; its columns are found as the
            // others' are.
            const QString before = text(i - 1).toLower();
            if (before != u"from" && before != u"join" && before != u",") continue;
            const bool qualified = isDot(i + 1) && i + 2 < n && pieces[i + 2].kind == SqlPiece::Verbatim && text(i + 2).startsWith(u'"');
            const size_t last = qualified ? i + 2 : i;
            try {
                tables.push_back(findTable(c, sql.mid(pieces[i].begin, pieces[last].end - pieces[i].begin)));
                noteAlias(last);
            } catch (const Error&) {
                // Left for the server to say so.
            }
            continue;
        }
        if (pieces[i].kind != SqlPiece::Bracket || !isName[i] || !inFrom || i == 0) continue;
        const QString before = text(i - 1).toLower();
        if (before != u"from" && before != u"join" && before != u",") continue;
        const bool qualified = isDot(i + 1) && i + 2 < n && pieces[i + 2].kind == SqlPiece::Bracket;
        const size_t last = qualified ? i + 2 : i;
        try {
            // The brackets are passed along for splitName to read, so that a dot inside them, as
            // in [Righe.2], stays part of the name.
            const TableInfo info = findTable(c, sql.mid(pieces[i].begin, pieces[last].end - pieces[i].begin));
            edits.push_back({pieces[i].begin, pieces[last].end, info.sql()});
            for (size_t k = i; k <= last; ++k) done[k] = true;
            tables.push_back(info);
            noteAlias(last);
        } catch (const Error&) {
            // No such table: quoted as written below, for the server to say so.
        }
    }
    // A bracketed qualifier before a dot names a table; any other bracketed name a column, of
    // the qualifier's table or of the one table among them that has it.
    auto tableNamed = [&](const QString& name) -> const TableInfo* {
        // Table names are tried before aliases. The pointer goes into `tables`, which no longer
        // grows once the first pass is over.
        for (const TableInfo& t : tables)
            if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
        for (const auto& [alias, index] : aliases)
            if (alias.compare(name, Qt::CaseInsensitive) == 0) return &tables[index];
        return nullptr;
    };
    for (size_t i = 0; i < n; ++i) {
        if (pieces[i].kind != SqlPiece::Bracket || !isName[i] || done[i]) continue;
        const QString name = nameOf(i);
        // What stands if nothing better is found: the name as typed, in double quotes, so that the
        // server's own message names it.
        QString out = quoteIdentifier(name);
        if (isDot(i + 1) && i + 2 < n && (pieces[i + 2].kind == SqlPiece::Bracket || pieces[i + 2].kind == SqlPiece::Word)) {
            // An alias written without quotes is the server's in lower case.
            bool alias = false;
            for (const auto& [a, index] : aliases)
                if (a.compare(name, Qt::CaseInsensitive) == 0) alias = true, out = quoteIdentifier(a.toLower());
            if (!alias)
                if (const TableInfo* t = tableNamed(name)) out = quoteIdentifier(t->name);
        } else {
            std::vector<const TableInfo*> candidates;
            if (i > 1 && isDot(i - 1)) {
                // The qualifier two pieces back may be bracketed or bare. If it names no known
                // table there are no candidates, and the column stays as typed.
                const QString qualifier = pieces[i - 2].kind == SqlPiece::Bracket ? nameOf(i - 2) : text(i - 2);
                if (const TableInfo* t = tableNamed(qualifier)) candidates.push_back(t);
            } else {
                for (const TableInfo& t : tables) candidates.push_back(&t);
            }
            QStringList found;
            for (const TableInfo* t : candidates) {
                int col = -1;
                try {
                    col = t->column(name);
                } catch (const Error&) {
                    // Ambiguous up to case in that table: as written.
                }
                // Spellings are counted, not tables. If two tables both have id, the one spelling
                // is used and the server judges the ambiguity; with id in one and ID in the other,
                // nothing is chosen.
                if (col >= 0 && !found.contains(t->columns[size_t(col)].name)) found << t->columns[size_t(col)].name;
            }
            if (found.size() == 1) out = quoteIdentifier(found[0]);
        }
        edits.push_back({pieces[i].begin, pieces[i].end, out});
    }
    // Names written bare that the server, reading them in lower case, would not find: a table's
    // name before a dot, or a column of the tables (of the qualifier's, or of the one among them
    // that has it) in another case, as a file would find it. A name the server finds as written
    // is left as it is: only a statement that would fail changes.
    QStringList outputAliases;
    // Names given with AS to output columns must stay as they are: in SELECT x AS Totale ... ORDER
    // BY Totale, the last word means the output column even if a table has a column TOTALE.
    for (size_t i = 1; i < n; ++i)
        if (pieces[i].kind == SqlPiece::Word && pieces[i - 1].kind == SqlPiece::Word && text(i - 1).compare(QLatin1String("as"), Qt::CaseInsensitive) == 0)
            outputAliases << text(i).toLower();
    auto isAlias = [&](const QString& w) {
        for (const auto& [a, index] : aliases)
            if (a.compare(w, Qt::CaseInsensitive) == 0) return true;
        return outputAliases.contains(w.toLower());
    };
    // Compares exactly, unlike TableInfo::column, because the question is whether the server finds
    // this very spelling.
    auto hasColumn = [](const TableInfo& t, const QString& exact) {
        return std::any_of(t.columns.begin(), t.columns.end(), [&](const ColumnInfo& col) { return col.name == exact; });
    };
    // Without a known table there is nothing to compare a bare name with, so the pass is skipped.
    for (size_t i = 0; i < n && !tables.empty(); ++i) {
        if (pieces[i].kind != SqlPiece::Word || done[i]) continue;
        const QString w = text(i);
        // Not a keyword, an alias, a function, a type (x::type, DATE '...') or an alias being made.
        if (isKeyword(w) || isAlias(w) || (i + 1 < n && text(i + 1) == u"(") || (i > 0 && text(i - 1) == u":")) continue;
        if (i + 1 < n && pieces[i + 1].kind == SqlPiece::Verbatim && text(i + 1).startsWith(u'\'')) continue;
        if (i > 0 && pieces[i - 1].kind == SqlPiece::Word && text(i - 1).compare(QLatin1String("as"), Qt::CaseInsensitive) == 0) continue;
        if (isDot(i + 1)) {
            // A qualifier: a table of the FROM list, written in another case.
            for (const TableInfo& t : tables)
                if (t.name.compare(w, Qt::CaseInsensitive) == 0 && t.name != w.toLower()) {
                    // With a table Contatti, CONTATTI.nome gets the qualifier "Contatti". With a
                    // table contatti nothing changes, since the server lower-cases the word to
                    // just that.
                    edits.push_back({pieces[i].begin, pieces[i].end, quoteIdentifier(t.name)});
                    break;
                }
            continue;
        }
        std::vector<const TableInfo*> candidates;
        if (i > 1 && isDot(i - 1)) {
            const QString qualifier = pieces[i - 2].kind == SqlPiece::Bracket ? nameOf(i - 2) : text(i - 2);
            if (const TableInfo* t = tableNamed(qualifier)) candidates.push_back(t);
            else continue;   // a schema's table, a record's field: not a column of the list
        } else {
            for (const TableInfo& t : tables) candidates.push_back(&t);
        }
        // If even one candidate has the lower-case name, the server finds a column and the text is
        // left alone, although another table may have the same name in capitals.
        if (std::any_of(candidates.begin(), candidates.end(), [&](const TableInfo* t) { return hasColumn(*t, w.toLower()); })) continue;
        QStringList found;
        for (const TableInfo* t : candidates)
            for (const ColumnInfo& col : t->columns)
                if (col.name.compare(w, Qt::CaseInsensitive) == 0 && !found.contains(col.name)) found << col.name;
        // Corrected only when one spelling fits: Nome becomes "Nome" if that is the only form
        // among the candidates. With none or several, the server gets the word as written.
        if (found.size() == 1) edits.push_back({pieces[i].begin, pieces[i].end, quoteIdentifier(found[0])});
    }
    // Each pass adds its edits in text order, but the tables of FROM come before the columns of
    // SELECT, which stand earlier in the text. The copying below needs ascending positions without
    // overlaps.
    std::sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    QString result;
    qsizetype at = 0;
    for (const Edit& e : edits) {
        // Copies the untouched text since the last edit, then the replacement; `at` is the place
        // in the original text up to which all is dealt with.
        result += sql.mid(at, e.begin - at) + e.text;
        at = e.end;
    }
    return result + sql.mid(at);
}

// Writes PostgreSQL's text form of an array: 1, Null and x"y give {"1",NULL,"x\"y"}. Each value is
// quoted, so commas, braces, empty text and the word NULL as text stay plain values; only a real
// Null goes without quotes.
QString arrayLiteral(const QVariantList& values) {
    QStringList items;
    for (const QVariant& v : values) {
        if (!v.isValid() || v.isNull()) {
            items << QStringLiteral("NULL");
            continue;
        }
        QString t = v.typeId() == QMetaType::Bool ? QString::fromLatin1(v.toBool() ? "t" : "f") : v.toString();
        // Backslashes are doubled first; done after the quotes, this would also double the
        // backslashes just added before them.
        t.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        items << u'"' + t + u'"';
    }
    return u'{' + items.join(u',') + u'}';
}

// Reads many rows in one statement: one array parameter for each key column, which unnest lines up
// again into keys, numbered by their place. Rows come back in the order of the keys asked for. A
// key that has no row gives none, so the result may be shorter than the arrays, and a key given
// twice gives its row twice.
QString rowsByKey(const TableInfo& t, const QStringList& columns, const QStringList& key) {
    QStringList selected, arrays, names, join;
    for (const QString& c : columns) selected << QStringLiteral("t.") + quoteIdentifier(c);
    for (int i = 0; i < key.size(); ++i) {
        const int c = t.column(key[i]);
        const QString type = c >= 0 ? t.columns[size_t(c)].typeName : QStringLiteral("text");
        arrays << QStringLiteral("CAST($") + QString::number(i + 1) + QStringLiteral(" AS ") + type + QStringLiteral("[])");
        names << QStringLiteral("k%1").arg(i + 1);
        // Columns of the table are qualified with t and those of the key list with k, so a table
        // that has a column named k1 causes no clash.
        join << QStringLiteral("t.") + quoteIdentifier(key[i]) + QStringLiteral(" = k.k") + QString::number(i + 1);
    }
    return QStringLiteral("SELECT ") + selected.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t.sql() +
           QStringLiteral(" AS t JOIN unnest(") + arrays.join(QStringLiteral(", ")) + QStringLiteral(") WITH ORDINALITY AS k(") +
           names.join(QStringLiteral(", ")) + QStringLiteral(", tavrion_order) ON ") + join.join(QStringLiteral(" AND ")) +
           QStringLiteral(" ORDER BY k.tavrion_order");
}

// Turns keys by row into the arrays by column that rowsByKey expects: the keys (1, a) and (2, b)
// give {"1","2"} and {"a","b"}. The first key sets the number of columns. No keys give no
// parameters at all, which does not fit the placeholders of rowsByKey, so the caller must not run
// it then.
QVariantList keyParameters(const std::vector<QVariantList>& keys) {
    QVariantList out;
    const int width = keys.empty() ? 0 : int(keys.front().size());
    for (int i = 0; i < width; ++i) {
        QVariantList column;
        for (const QVariantList& k : keys) column << k.value(i);
        out << arrayLiteral(column);
    }
    return out;
}

}  // namespace platform::sql::postgres
