#include "platform/data/database.h"

#include "platform/data/query_dialect.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace platform::sql {

namespace {

// `x LIKE y` calls like(y, x): the dialect's patterns replace the engine's own.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    if (!pattern) {
        const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        pattern = new LikePattern(QString::fromUtf8(p, sqlite3_value_bytes(argv[0])));
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* d) { delete static_cast<LikePattern*>(d); });
        // The engine may drop the cache at once; fetch it back (or use a fresh one) safely.
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) {
            LikePattern local(QString::fromUtf8(p, sqlite3_value_bytes(argv[0])));
            const auto* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
            sqlite3_result_int(ctx, local.matchesUtf8(v, sqlite3_value_bytes(argv[1])) ? 1 : 0);
            return;
        }
    }
    const auto* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    sqlite3_result_int(ctx, pattern->matchesUtf8(v, sqlite3_value_bytes(argv[1])) ? 1 : 0);
}

QString afterColon(const QString& msg) {
    const int i = int(msg.indexOf(QStringLiteral(": ")));
    return i < 0 ? QString() : msg.mid(i + 2).trimmed();
}

}  // namespace

std::shared_ptr<Database> Database::open(const QString& path, Options options) {
    if (path.isEmpty() || !QFileInfo(path).isFile())
        throw Error(ErrFileNotFoundDb, QStringLiteral("The database file '%1' cannot be found.").arg(path));
    std::shared_ptr<Database> d(new Database);
    d->path_ = path;
    d->options_ = options;
    const int flags = options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = d->db_ ? QString::fromUtf8(sqlite3_errmsg(d->db_)) : QString();
        throw Error(ErrFileNotFoundDb, QStringLiteral("The database file '%1' cannot be opened: %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(d->db_, 1);
    // A misspelt name in double quotes must fail, not turn into a text literal.
    sqlite3_db_config(d->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_busy_timeout(d->db_, 200);
    sqlite3_create_function_v2(d->db_, "like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, likeFunction,
                               nullptr, nullptr, nullptr);
    d->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Reading the schema here tells a file that is no database apart at once.
    d->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    if (options.exclusive) {
        d->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        // Take the lock now and keep it: the exclusive mode only holds a lock once acquired.
        if (d->readOnly()) {
            d->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        } else {
            d->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            d->exec(QStringLiteral("COMMIT"));
        }
    }
    return d;
}

Database::~Database() {
    if (db_) sqlite3_close_v2(db_);
}

bool Database::readOnly() const {
    return options_.readOnly || sqlite3_db_readonly(db_, "main") == 1;
}

void Database::exec(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw lastError(rc);
}

void Database::commit() {
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw lastError(rc);   // the caller rolls back
}

void Database::rollback() noexcept {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Error Database::lastError(int rc, const QString& context) const {
    const int ext = sqlite3_extended_errcode(db_);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    const QString where = context.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(context);
    switch (ext) {
    case SQLITE_CONSTRAINT_NOTNULL:
        return Error(ErrRequiredField,
                     QStringLiteral("The field '%1' cannot be empty: a value is required.").arg(afterColon(msg)));
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        return Error(ErrDuplicateKey,
                     QStringLiteral("The record was not saved: it would duplicate a value of '%1' in a unique index "
                                    "or primary key.").arg(afterColon(msg)));
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return Error(ErrRelatedRecord,
                     QStringLiteral("The record was not saved%1: a related record is required in another table, "
                                    "or another table still refers to it.").arg(where));
    default: break;
    }
    switch (rc & 0xff) {
    case SQLITE_READONLY:
        return Error(ErrReadOnly, QStringLiteral("Cannot update%1: the database or object is read-only.").arg(where));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(ErrDatabaseLocked, QStringLiteral("The database '%1' is locked by another user.").arg(path_));
    case SQLITE_CANTOPEN:
        return Error(ErrFileNotFoundDb, QStringLiteral("The database file '%1' cannot be opened.").arg(path_));
    default:
        return Error(ErrDatabase, QStringLiteral("The database reported an error%1: %2").arg(where, msg));
    }
}

// --- statements --------------------------------------------------------------------------------

Statement::Statement(Database& db, const QString& sql) : db_(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db.handle(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, &tail);
    if (rc != SQLITE_OK) {
        const int base = rc & 0xff;
        if (base == SQLITE_BUSY || base == SQLITE_LOCKED) throw db.lastError(rc);
        throw Error(ErrSyntax, QStringLiteral("The query cannot be run: %1").arg(QString::fromUtf8(sqlite3_errmsg(db.handle()))));
    }
    if (!stmt_) throw Error(ErrSyntax, QStringLiteral("The query is empty."));
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';') { tail_ = true; break; }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else {
        switch (v.metaType().id()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong: rc = sqlite3_bind_int64(stmt_, index, v.toLongLong()); break;
        case QMetaType::Double:
        case QMetaType::Float: rc = sqlite3_bind_double(stmt_, index, v.toDouble()); break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob64(stmt_, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray t = v.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt_, index, t.constData(), sqlite3_uint64(t.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK) throw db_.lastError(rc);
}

void Statement::bindAll(const QVariantList& values, int first) {
    for (int i = 0; i < values.size(); ++i) bind(first + i, values[i]);
}

bool Statement::step(const QString& context) {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const Error e = db_.lastError(rc, context);
    sqlite3_reset(stmt_);
    throw e;
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(stmt_, i)); }

QVariant Statement::column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER: return QVariant(qlonglong(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_BLOB: {
        const void* p = sqlite3_column_blob(stmt_, i);
        return QVariant(QByteArray(static_cast<const char*>(p), sqlite3_column_bytes(stmt_, i)));
    }
    case SQLITE_NULL: return QVariant();
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return QVariant(QString::fromUtf8(p, sqlite3_column_bytes(stmt_, i)));
    }
    }
}

qint64 Statement::columnInt64(int i) const { return sqlite3_column_int64(stmt_, i); }

bool Statement::readOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

}  // namespace platform::sql
