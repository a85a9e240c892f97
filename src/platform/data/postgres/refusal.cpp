// The server's refusals as the error numbers and texts of the file engine: a required field
// left empty (23502) is 3314 naming the field, a foreign key (23503) 3200 or 3201 naming the
// table, a duplicate (23505) 3022 naming the fields, a CHECK (23514) 3317 naming the rule, a
// permission (42501) 3027 or 3112, and a lock not granted within the lock wait, a deadlock or a
// serialisation failure 3260. The texts are the file engine's own (same context, same words),
// so they read, and translate, the same over either.
#include "platform/data/postgres/connection.h"

#include "platform/data/query_dialect.h"

#include <QCoreApplication>
#include <libpq-fe.h>

namespace platform::sql::postgres {

namespace {

QString field(const PGresult* r, int code) {
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

}  // namespace

Error translateRefusal(Connection& c, const PGresult* r, const WriteContext* write) {
    const QString state = field(r, PG_DIAG_SQLSTATE);
    const QString message = c.scrub(r ? field(r, PG_DIAG_MESSAGE_PRIMARY) : QString::fromUtf8(PQerrorMessage(c.conn_)).trimmed());
    const QString schema = field(r, PG_DIAG_SCHEMA_NAME), constraint = field(r, PG_DIAG_CONSTRAINT_NAME);
    const QString serverTable = field(r, PG_DIAG_TABLE_NAME);
    const QString table = write && !write->table.isEmpty() ? write->table : serverTable;
    // A small read of the catalog for the names a text needs; a failure there leaves them out.
    auto lookup = [&](const QString& sql, const QVariantList& args) -> Result {
        try {
            return c.exec(sql, args);
        } catch (const Error&) {
            return Result();
        }
    };

    const QString column = field(r, PG_DIAG_COLUMN_NAME);
    // The cause as data, for the user's sentence under the box; the kinds are the SQLSTATEs'.
    ErrorCause cause{causeKindOfSqlState(state, write && write->table.compare(serverTable, Qt::CaseInsensitive) == 0), table};

    if (state == u"23502") {
        cause.fields = QStringList{column};
        return Error(ErrRequiredField, QCoreApplication::translate("platform::Database", "The record cannot be saved: the field '%1' of the table '%2' cannot be empty.")
                                           .arg(column, table), cause);
    }
    if (state == u"23505") {
        const Result cols = lookup(QStringLiteral(
            "SELECT a.attname FROM pg_catalog.pg_class ic JOIN pg_catalog.pg_namespace n ON n.oid = ic.relnamespace "
            "JOIN pg_catalog.pg_index i ON i.indexrelid = ic.oid "
            "CROSS JOIN LATERAL unnest(i.indkey) WITH ORDINALITY AS k(attnum, ord) "
            "JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
            "WHERE ic.relname = $1 AND n.nspname = $2 ORDER BY k.ord"), {constraint, schema});
        QStringList names;
        for (int i = 0; i < cols.rows(); ++i) names << cols.text(i, 0);
        cause.fields = names;
        return Error(ErrDuplicateKey, QCoreApplication::translate("platform::Database", "The record cannot be saved: another record of the table '%1' has the same value in '%2'.")
                                          .arg(table, names.isEmpty() ? constraint : names.join(QStringLiteral(", "))), cause);
    }
    if (state == u"23514") {
        // An unnamed CHECK is named after its table and column by the server: its expression
        // then says more than its name.
        QString rule = constraint;
        const bool unnamed = constraint.endsWith(QLatin1String("_check")) && constraint.startsWith(serverTable + u'_');
        if (!unnamed) cause.rule = constraint;   // only a name the table's author gave is for the user to read
        if (unnamed) {
            // Its expression, and the fields it looks at, by which the user is told of it.
            const Result def = lookup(QStringLiteral(
                "SELECT pg_catalog.pg_get_expr(co.conbin, co.conrelid), a.attname FROM pg_catalog.pg_constraint co "
                "JOIN pg_catalog.pg_class cl ON cl.oid = co.conrelid JOIN pg_catalog.pg_namespace n ON n.oid = cl.relnamespace "
                "LEFT JOIN pg_catalog.pg_attribute a ON a.attrelid = co.conrelid AND a.attnum = ANY (co.conkey) "
                "WHERE co.conname = $1 AND n.nspname = $2 AND cl.relname = $3 ORDER BY a.attnum"), {constraint, schema, serverTable});
            if (def.rows() > 0) {
                rule = def.text(0, 0);
                while (rule.size() >= 2 && rule.front() == u'(' && rule.back() == u')') rule = rule.mid(1, rule.size() - 2);
            }
            for (int i = 0; i < def.rows(); ++i)
                if (!def.isNull(i, 1)) cause.fields << def.text(i, 1);
        }
        if (table.isEmpty()) return Error(ErrValidationRule, QCoreApplication::translate("platform::Database", "The record cannot be saved: a value breaks the rule '%1'.").arg(rule), cause);
        return Error(ErrValidationRule, QCoreApplication::translate("platform::Database", "The record cannot be saved: a value breaks the rule '%1' of the table '%2'.").arg(rule, table), cause);
    }
    if (state == u"23503") {
        // The server names the referring table; the constraint names the one referred to.
        const Result fk = lookup(QStringLiteral(
            "SELECT p.relname FROM pg_catalog.pg_constraint co JOIN pg_catalog.pg_class cl ON cl.oid = co.conrelid "
            "JOIN pg_catalog.pg_class p ON p.oid = co.confrelid JOIN pg_catalog.pg_namespace n ON n.oid = cl.relnamespace "
            "WHERE co.conname = $1 AND n.nspname = $2 AND cl.relname = $3"), {constraint, schema, serverTable});
        const QString parent = fk.rows() > 0 ? fk.text(0, 0) : QString();
        if (!write || parent.isEmpty())
            return Error(ErrRelatedRecord, QCoreApplication::translate("platform::Database", "The changes cannot be saved: a record they need in another table is missing, or records of another "
                                              "table refer to a record they change."));
        if (write->kind == WriteContext::Delete) {
            cause = {ErrorCause::Referenced, table, {}, {serverTable}};
            return Error(ErrReferencedRecord, QCoreApplication::translate("platform::Database", "The record cannot be deleted: records of the table '%1' refer to it.").arg(serverTable), cause);
        }
        if (write->table.compare(serverTable, Qt::CaseInsensitive) == 0) {
            cause.tables = QStringList{parent};
            return Error(ErrRelatedRecord, QCoreApplication::translate("platform::Database", "The record cannot be saved: the table '%1' requires a related record in the table '%2'.").arg(table, parent), cause);
        }
        cause.tables = QStringList{serverTable};
        return Error(ErrReferencedRecord, QCoreApplication::translate("platform::Database", "The record cannot be changed: records of the table '%1' refer to it.").arg(serverTable), cause);
    }
    if (state == u"42501") {
        if (write)
            return Error(ErrReadOnly, QCoreApplication::translate("platform::Postgres",
                "Cannot update the table '%1': the server does not let the user '%2' change it.").arg(table, c.userName()), cause);
        return Error(ErrNoReadPermission, QCoreApplication::translate("platform::Postgres",
            "The records cannot be read: the server does not let the user '%1' read them (%2).").arg(c.userName(), message));
    }
    if (state == u"25006") {
        if (!table.isEmpty())
            return Error(ErrReadOnly, QCoreApplication::translate("platform::Database", "Cannot update the table '%1': the database is read-only.").arg(table), cause);
        return Error(ErrReadOnly, QCoreApplication::translate("platform::Database", "Cannot update: the database or object is read-only."), cause);
    }
    // A lock not granted within the lock wait, a deadlock, a serialisation failure: the other
    // session goes on, this statement was refused and can be tried again.
    if (state == u"55P03" || state == u"40001" || state == u"40P01" || state == u"57014") {
        const QString seconds = QString::number(c.options().lockWaitMs / 1000.0, 'g', 3);
        if (cause.kind == ErrorCause::None) cause.kind = ErrorCause::Locked;
        return Error(ErrDatabaseLocked, QCoreApplication::translate("platform::Database", "The database '%1' is locked by another program: it was still locked after a wait of %2 s. Try again "
                                           "when the other program has finished.").arg(c.databaseName(), seconds), cause);
    }
    if (state == u"42P01") return Error(ErrNoSuchTable, QCoreApplication::translate("platform::Database", "The query cannot be run: %1").arg(message));
    if (state.startsWith(u"42"))
        return Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The query cannot be run: %1").arg(message));
    if (state.startsWith(u"22")) {
        cause.kind = ErrorCause::WrongType;
        if (!column.isEmpty()) cause.fields = QStringList{column};
        return Error(ErrTypeConversion, QCoreApplication::translate("platform::Database", "Data type conversion error: %1").arg(message), cause);
    }
    if (!table.isEmpty()) return Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The database reported an error on the table '%1': %2").arg(table, message));
    return Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The database reported an error: %1").arg(message));
}

}  // namespace platform::sql::postgres
