#pragma once
// What the server's catalog says of a record source: a table named regardless of letter case
// (unique up to case, or refused naming the candidates), optionally with its schema; its
// columns, their types, the primary key and the columns the server fills itself (identity,
// serial, defaults); and what the connected user may do with it.
#include "platform/data/postgres/pg_dialect.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform::sql::postgres {

class Connection;

struct ColumnInfo {
    QString name;
    unsigned type = 0;              // the type's OID
    QString typeName;               // as the server writes it, without modifiers ("numeric")
    QString declaredType;           // with them ("numeric(12,2)", "character(5)"): what a value is cast to
    bool notNull = false;
    bool identity = false;          // GENERATED ... AS IDENTITY
    bool generated = false;         // GENERATED ALWAYS AS (...) STORED: never written
    QString defaultExpression;      // the server's default, as it writes it ("nextval(...)")
    bool inPrimaryKey = false;
    int number = 0;                 // its attribute number in the table (attnum)
    // The server gives it a value when an insert leaves it out: identity, serial, any default.
    bool serverFilled() const { return identity || generated || !defaultExpression.isEmpty(); }
};

struct TableInfo {
    unsigned oid = 0;
    QString schema, name;
    char kind = 'r';                // r table, p partitioned, v view, m materialised view, f foreign
    std::vector<ColumnInfo> columns;
    QStringList primaryKey;         // in the key's order; empty when the table has none
    bool canSelect = false, canInsert = false, canUpdate = false, canDelete = false;

    // "schema"."name", each quoted once.
    QString sql() const;
    // The column a name means, regardless of letter case; -1 when there is none. Throws 3265
    // when it means two columns that differ only in case.
    int column(const QString& name) const;
    // A resolver for the dialect over this table's columns.
    NameResolver resolver() const;
};

// The parts of a record source's name: [sales].[Customer], sales.customer, "Sales"."Customer";
// a part in double quotes must match exactly, the others regardless of case.
struct NamePart {
    QString text;
    bool exact = false;
};
std::vector<NamePart> splitName(const QString& name);

// The table, view or other relation a record source names: unqualified names are looked for in
// the schemas of the search path, in its order. Throws 3078 when there is none, and when the
// name fits several that differ only in case (naming them).
TableInfo findTable(Connection& c, const QString& name);
// The same of a relation known by its OID (a query's column names it); 3078 when it is gone.
TableInfo describeTable(Connection& c, unsigned oid);

// INSERT INTO table (columns) VALUES ($1, ...) RETURNING returning; DEFAULT VALUES when no
// column is given, so that every value the server fills itself comes back.
QString insertReturning(const TableInfo& t, const QStringList& columns, const QStringList& returning);
// UPDATE table SET set... WHERE each of `where` IS NOT DISTINCT FROM its value: the values of
// `set` first ($1...), then those of `where`. A whole-record condition compares Nulls as equal.
QString updateWhere(const TableInfo& t, const QStringList& set, const QStringList& where);
QString deleteWhere(const TableInfo& t, const QStringList& where);
// That condition alone: " WHERE " and each of `where` as it was read, from $first on. Each
// value is taken as its column's own type; the primary key's columns by equality.
QString whereRecord(const TableInfo& t, const QStringList& where, int first);

// The rows of the given keys, in the keys' order, one statement for a page: SELECT columns
// FROM table JOIN unnest($1::type[], ...) WITH ORDINALITY ... ORDER BY the keys' order. The
// parameters are keyParameters() of the keys; a key with no row gives none.
QString rowsByKey(const TableInfo& t, const QStringList& columns, const QStringList& key);
QVariantList keyParameters(const std::vector<QVariantList>& keys);

// SQL text of a record source with the dialect's [bracketed] names, as the navigator's report
// writes them (select [Nome],[Cognome] from [Contatti]), made the server's SQL: each bracketed
// name becomes the quoted name of what it names regardless of case, a table after FROM or
// JOIN (found as findTable finds it), otherwise a column of those tables when exactly one has
// it; a name that fits nothing is quoted as written, for the server to refuse. Brackets inside
// literals, quoted names and comments, and array subscripts (a[1], ARRAY[1, 2]), stay as they
// are.
QString resolveBracketedNames(Connection& c, const QString& sql);

// Values as the text of a server array ({1,"a \"b\"",NULL}), each element quoted.
QString arrayLiteral(const QVariantList& values);

}  // namespace platform::sql::postgres
