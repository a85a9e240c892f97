#pragma once
// Where the record set's engine interface goes: the one seam between Recordset and the
// database it reads, so that a data control whose Connect names a server runs the same
// record set over PostgreSQL (src/platform/data/postgres/) as over a SQLite file.
//
// What the record set needs of an engine, and how each side gives it:
//
//  - open(Connect, DatabaseName, options): an empty Connect opens the file (today's
//    sql::Database); "postgresql:" opens postgres::Connection. Engines register by scheme as
//    their library loads, as the classes do.
//  - describe(recordSource) -> the source: its table (found regardless of case), columns and
//    their types, the identity columns (primary key; SQLite's rowid where there is none), the
//    columns the server fills on insert, whether it can be edited and, if not, why (a join,
//    an aggregate, a read-only role). SQLite reads its pragmas and scans a SELECT; PostgreSQL
//    reads the catalog (postgres::findTable) and traces a SELECT's columns to their table
//    (Connection::describe), after making its [bracketed] names the server's
//    (postgres::resolveBracketedNames), as the report's query writes them.
//  - filter(source, text, firstParameter) and order(source, text): the shared parse
//    (query_syntax.h) through the engine's emitter; names resolved against the source.
//  - keyset(source, where, params, order): the identities in the set's order, in steps: a
//    first page for the first paint, the rest as asked for. SQLite steps through its own
//    statement; PostgreSQL keeps a NO SCROLL cursor inside a read-only REPEATABLE READ
//    transaction on a second connection of the same Connect (no lock held, no snapshot held
//    by the connection that saves), FETCHing a page, then larger steps, and closing when the
//    last key is in; never a million keys before the first paint.
//  - readRows(source, identities): the current row (a prepared statement by key) and a page
//    around it (= ANY($1) on the server), a deleted row coming back as none.
//  - insert(source, columns, values) -> the new identity (INSERT ... RETURNING on the server);
//    update/remove(source, identity, what was read) -> rows touched, conditional on the
//    whole record as read (IS NOT DISTINCT FROM on the server); the record set turns 0 rows
//    into 3197 as it does today. Each write inside transaction(body).
//  - snapshot(query): a source that cannot be edited, copied once. SQLite copies it into a
//    temporary table; a server gets nothing created in its database: a SCROLL cursor WITH
//    HOLD holds the copy in the session, read by FETCH ABSOLUTE.
//  - refusals: each engine's own translation to the shared numbers and texts (the file's in
//    database.cpp, the server's in postgres/refusal.cpp); a lost server is 3151, the typing
//    stays pending and the next call connects again.
//  - text order: the file's tavrion_text collation, the server's ICU collation; Nulls first.
