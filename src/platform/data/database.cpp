#include "platform/data/database.h"

#include "platform/data/query_dialect.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>
#include <chrono>
#include <cmath>
#include <limits>
#include <sqlite3.h>
#include <thread>

namespace platform::sql {

namespace {

// --- the dialect's functions -------------------------------------------------------------------
// Registered under private names and only for statements we run ourselves (DIRECTONLY): the
// file's views, triggers and constraints cannot reach them and keep the engine's meaning.

QString valueText(sqlite3_value* v) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

// tavrion_like(pattern, value): the dialect's `like`.
void likeFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    auto* pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    std::optional<LikePattern> local;
    if (!pattern) {
        // The engine's own limit on its LIKE patterns holds for ours too.
        const int limit = sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1);
        if (sqlite3_value_bytes(argv[0]) > limit) {
            static_cast<Database*>(sqlite3_user_data(ctx))
                ->setFunctionError(Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The like pattern is longer than %1 bytes.").arg(limit)));
            sqlite3_result_error(ctx, "like pattern too long", -1);
            return;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int bytes = sqlite3_value_bytes(argv[0]);
        pattern = new LikePattern(text, bytes);
        sqlite3_set_auxdata(ctx, 0, pattern, [](void* d) { delete static_cast<LikePattern*>(d); });
        // The engine may drop the cache at once (it has then deleted the pattern): use a fresh one.
        pattern = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
        if (!pattern) pattern = &local.emplace(text, bytes);
    }
    const auto* v = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    sqlite3_result_int(ctx, pattern->matchesUtf8(v, sqlite3_value_bytes(argv[1])) ? 1 : 0);
}

// a & b: texts joined, Null taken as empty; Null only when both are Null.
void concatFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const bool nullA = sqlite3_value_type(argv[0]) == SQLITE_NULL, nullB = sqlite3_value_type(argv[1]) == SQLITE_NULL;
    if (nullA && nullB) {
        sqlite3_result_null(ctx);
        return;
    }
    // Joined as raw UTF-8 bytes, with no detour through QString. Null & "a" gives "a", and 1 & 2
    // gives "12".
    std::string out;
    for (sqlite3_value* v : {argv[0], argv[1]})
        if (sqlite3_value_type(v) != SQLITE_NULL)
            out.append(reinterpret_cast<const char*>(sqlite3_value_text(v)), size_t(sqlite3_value_bytes(v)));
    // The engine has to copy the bytes (SQLITE_TRANSIENT), because out is gone when the function
    // returns.
    sqlite3_result_text64(ctx, out.data(), out.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// An operand of \ and Mod: a number rounded half to even, as the classic operators round it;
// nothing for Null, for a text that is no number and outside the 64-bit range.
std::optional<qint64> roundedOperand(sqlite3_value* v) {
    // The numeric type is asked for, so a text such as "12" counts as the integer 12, while "abc"
    // keeps its text type and ends in the default case.
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER: return sqlite3_value_int64(v);
    case SQLITE_FLOAT: {
        const double d = std::nearbyint(sqlite3_value_double(v));   // the default mode rounds half to even
        // The bound lies a little under 2^63 (about 9.22e18), so the cast below cannot overflow,
        // which would be undefined. Written as a negated range, the test also turns NaN away.
        if (!(d >= -9.2e18 && d <= 9.2e18)) return std::nullopt;
        return qint64(d);
    }
    default: return std::nullopt;
    }
}

template <bool Remainder>
void integerFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const auto a = roundedOperand(argv[0]), b = roundedOperand(argv[1]);
    // A division by zero gives Null, as the engine's own division does: the row does not match.
    if (!a || !b || *b == 0 || (*a == std::numeric_limits<qint64>::min() && *b == -1)) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, Remainder ? *a % *b : *a / *b);
}

// Upper or lower case by Qt's Unicode rules, where the engine's built-in functions change only
// ASCII letters unless extended: "è" becomes "È".
template <bool Upper>
void caseFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString t = valueText(argv[0]);
    // The text may change its length ("ß" becomes "SS"), so the result's size is taken from the
    // new bytes and not from the argument.
    const QByteArray out = (Upper ? t.toUpper() : t.toLower()).toUtf8();
    sqlite3_result_text64(ctx, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// tavrion_format(value, pattern): the dialect's Format.
void formatFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    try {
        const QByteArray out = formatText(valueText(argv[0]), valueText(argv[1])).toUtf8();
        sqlite3_result_text64(ctx, out.constData(), sqlite3_uint64(out.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
    } catch (const Error& e) {
        static_cast<Database*>(sqlite3_user_data(ctx))->setFunctionError(e);
        sqlite3_result_error(ctx, "format pattern", -1);
    }
}

// The engine passes lengths in bytes and texts that need not end in a zero byte, so both lengths
// must go on to compareText. Sorting and comparing under this collation rely on it giving one
// consistent order.
int textCollation(void*, int aBytes, const void* a, int bBytes, const void* b) {
    return compareText(static_cast<const char*>(a), aBytes, static_cast<const char*>(b), bBytes);
}

void registerDialect(sqlite3* db, Database* owner) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY;
    using Fn = void (*)(sqlite3_context*, int, sqlite3_value**);
    const std::pair<const char*, Fn> functions[] = {
        {kLikeFunction, likeFunction},
        {kConcatFunction, concatFunction},
        {kIntDivFunction, integerFunction<false>},
        {kModFunction, integerFunction<true>},
        {kFormatFunction, formatFunction},
    };
    for (const auto& [name, fn] : functions) sqlite3_create_function_v2(db, name, 2, flags, owner, fn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, kUpperFunction, 1, flags, owner, caseFunction<true>, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, kLowerFunction, 1, flags, owner, caseFunction<false>, nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(db, kTextCollation, SQLITE_UTF8, nullptr, textCollation, nullptr);
}

// The part of an engine message after its first ": ", so "NOT NULL constraint failed:
// Contatti.Nome" gives "Contatti.Nome". A later ": ", as a rule's text may hold, stays in the
// result. Without one the result is empty.
QString afterColon(const QString& msg) {
    const int i = int(msg.indexOf(QStringLiteral(": ")));
    return i < 0 ? QString() : msg.mid(i + 2).trimmed();
}

// "Contatti.Email, Contatti.Nome" from the engine's message as the fields "Email, Nome".
QString fieldsOf(const QString& list, const QString& table) {
    QStringList out;
    for (QString f : list.split(QStringLiteral(", "))) {
        const QString prefix = table + u'.';
        // The known table name is cut off as a whole, since it may contain a dot itself: with the
        // table "A.B", "A.B.Nome" gives "Nome", where cutting at the first dot would leave
        // "B.Nome". Case is ignored because the caller may spell the table differently from the
        // schema.
        if (!table.isEmpty() && f.startsWith(prefix, Qt::CaseInsensitive)) f = f.mid(prefix.size());
        else if (const int dot = int(f.indexOf(u'.')); dot >= 0) f = f.mid(dot + 1);
        out << f;
    }
    return out.join(QStringLiteral(", "));
}

// The table named in the engine's "Table.field" message, when the caller did not name it.
QString tableOf(const QString& list) {
    const int dot = int(list.indexOf(u'.'));
    return dot < 0 ? QString() : list.left(dot);
}

// Puts the quotes around each name, as in 'A', 'B'. The messages that take a list therefore have
// no quotes around its place, unlike those for a single table.
QString quotedList(const QStringList& names) {
    QStringList q;
    for (const QString& n : names) q << u'\'' + n + u'\'';
    return q.join(QStringLiteral(", "));
}

// A small read of the schema with the C API, so that translating a refusal never throws.
template <class Row>
void eachRow(sqlite3* db, const QString& sql, const QVariantList& args, Row&& row) {
    sqlite3_stmt* st = nullptr;
    const QByteArray text = sql.toUtf8();
    // A query that cannot be prepared yields no rows and no error, so callers must treat an empty
    // result as "not known".
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return;
    }
    // Only a LongLong is bound as an integer and everything else as text, so a rowid has to be
    // passed as qlonglong. Parameters count from 1, the list from 0.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i].metaType().id() == QMetaType::LongLong) {
            sqlite3_bind_int64(st, i + 1, args[i].toLongLong());
        } else {
            const QByteArray a = args[i].toString().toUtf8();
            sqlite3_bind_text(st, i + 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        }
    }
    while (sqlite3_step(st) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
}

QString columnText(sqlite3_stmt* st, int i) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)), sqlite3_column_bytes(st, i));
}

}  // namespace

bool isUtf8(const char* text, qsizetype length) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* end = p + length;
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, cp = c & 0x07;
        else return false;
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and what lies beyond Unicode are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        p += extra + 1;
    }
    return true;
}

QVariant shownValue(const QVariant& v) {
    if (v.userType() == qMetaTypeId<StoredText>()) return v.value<StoredText>().shown();
    // A server's times as a file keeps them, so that a box shows them the same over either (a
    // moment with its zone in the user's own time).
    if (v.typeId() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime().timeSpec() == Qt::LocalTime ? v.toDateTime() : v.toDateTime().toLocalTime();
        return t.toString(t.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(v.toTime().msec() ? QStringLiteral("HH:mm:ss.zzz") : QStringLiteral("HH:mm:ss"));
    return v;
}

namespace {
// Stored text converts to a QString, so that code reading a name or a value as text reads it.
[[maybe_unused]] const bool storedTextConverts =
    QMetaType::registerConverter<StoredText, QString>([](const StoredText& t) { return t.shown(); });

// Whether a file lies on a disk of this machine rather than on a network share or a file
// system run by a program (FUSE), whose failures a mapping of the file could not report.
bool isLocalDisk(const QFileInfo& file) {
    const QString type = QString::fromLatin1(QStorageInfo(file.absolutePath()).fileSystemType()).toLower();
    static const char* const remote[] = {"nfs", "cifs", "smb", "afs", "ceph", "gluster", "9p", "fuse", "sshfs", "davfs", "ncp", "lustre"};
    if (type.isEmpty()) return false;
    for (const char* r : remote)
        if (type.contains(QLatin1String(r))) return false;
    return true;
}

}  // namespace

// The environment variable wins when it holds a whole number from 0 up; 0 means no waiting. Unset,
// negative or not a number gives 5000 ms.
int defaultLockWaitMs() {
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TAVRION_LOCK_WAIT_MS", &ok);
    return ok && ms >= 0 ? ms : 5000;
}

std::shared_ptr<Database> Database::open(const QString& path, Options options) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        throw Error(ErrFileNotFoundDb, QCoreApplication::translate("platform::Database", "The database file '%1' cannot be found.").arg(path));
    std::shared_ptr<Database> d(new Database);
    d->path_ = path;
    d->options_ = options;
    // No mutexes of the engine's own: one thread uses a connection (see the header).
    const int flags = (options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &d->db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString msg = d->db_ ? QString::fromUtf8(sqlite3_errmsg(d->db_)) : QString();
        throw Error(ErrFileNotFoundDb, QCoreApplication::translate("platform::Database", "The database file '%1' cannot be opened: %2").arg(path, msg));
    }
    sqlite3_extended_result_codes(d->db_, 1);
    // A misspelt name in double quotes must fail, not turn into a text literal.
    sqlite3_db_config(d->db_, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_busy_handler(d->db_, &Database::onBusy, d.get());
    sqlite3_progress_handler(d->db_, 1000, &Database::onProgress, d.get());
    registerDialect(d->db_, d.get());
    d->exec(QStringLiteral("PRAGMA foreign_keys = ON"));
    // Pages read through a mapping of the file rather than copied into the page cache: keyset
    // scans take a fifth less time. Only on a disk of this machine: on a network share a lost
    // connection would end the program with a signal instead of failing a read.
    if (sizeof(void*) == 8 && isLocalDisk(info)) d->exec(QStringLiteral("PRAGMA mmap_size = 1073741824"));
    // Reading the schema here tells a file that is no database apart at once.
    try {
        d->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
    } catch (const Error&) {
        // A program that was writing stopped halfway and left its journal: the file is as it was
        // halfway through, and only rolling the journal back, which needs to write, mends it.
        if (sqlite3_extended_errcode(d->db_) == SQLITE_READONLY_ROLLBACK)
            throw Error(ErrDatabase, QCoreApplication::translate("platform::Database",
                "The database '%1' cannot be read: a program writing to it stopped before it had finished (a crash or "
                "a power cut) and left its journal '%2'. Only a program allowed to write the file can roll the unfinished "
                "change back: open it once with write access (not read-only), and it can be read again.")
                            .arg(path, QFileInfo(path + QStringLiteral("-journal")).fileName()));
        throw;
    }
    if (options.exclusive) {
        d->exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
        // Take the lock now and keep it: the exclusive mode only holds a lock once acquired.
        // A write lock's commit would give an empty file a database header: it is only read.
        if (d->readOnly() || info.size() == 0) {
            d->exec(QStringLiteral("SELECT count(*) FROM sqlite_schema"));
        } else {
            d->exec(QStringLiteral("BEGIN EXCLUSIVE"));
            d->exec(QStringLiteral("COMMIT"));
        }
    }
    return d;
}

// Another program's lock is waited for up to the lock wait. A program that saves without pause
// leaves the lock free only for some microseconds between its transactions, which the engine's
// own growing pauses (up to 100 ms) nearly always miss: the waiter would be refused although the
// other program was only busy. So the first second looks again every 50 µs, and after that,
// when the lock is plainly kept, every millisecond.
int Database::onBusy(void* self, int attempt) {
    using namespace std::chrono;
    auto* d = static_cast<Database*>(self);
    const auto now = steady_clock::now();
    // Attempt 0 marks a new wait, so each blocked operation gets the full lock wait and not what
    // an earlier one left over.
    if (attempt == 0) d->busySince_ = now;
    const auto limit = d->busySince_ + milliseconds(std::max(0, d->options_.lockWaitMs));
    // Returning 0 gives up and makes the engine report SQLITE_BUSY. With a lock wait of 0 this
    // happens on the first call.
    if (now >= limit) return 0;
    const auto pause = now - d->busySince_ < seconds(1) ? microseconds(50) : microseconds(1000);
    // The last pause is cut to the time left: with 20 µs to go it sleeps for 20 and not 50, so the
    // limit is not overstepped by a whole pause.
    std::this_thread::sleep_for(std::min<steady_clock::duration>(pause, limit - now));
    return 1;
}

// A time limit set by TimeLimit, looked at every thousand steps of the engine's machine.
int Database::onProgress(void* self) {
    auto* d = static_cast<Database*>(self);
    if (!d->deadline_ || std::chrono::steady_clock::now() < *d->deadline_) return 0;
    d->timedOut_ = true;
    return 1;
}

Database::TimeLimit::TimeLimit(Database& db, int ms) : db_(db), saved_(db.deadline_) {
    const auto at = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(0, ms));
    db.deadline_ = saved_ ? std::min(*saved_, at) : at;
    db.timedOut_ = false;
}

Database::TimeLimit::~TimeLimit() { db_.deadline_ = saved_; }

void Database::addPendingRead(const void* owner, std::function<void()> finish) {
    removePendingRead(owner);
    pendingReads_.emplace_back(owner, std::move(finish));
}

void Database::removePendingRead(const void* owner) {
    std::erase_if(pendingReads_, [owner](const auto& p) { return p.first == owner; });
}

void Database::finishReads() {
    // Each finish removes itself; one that fails has been told to its set and removed too.
    while (!pendingReads_.empty()) {
        const auto [owner, finish] = pendingReads_.front();
        finish();
        removePendingRead(owner);
    }
}

Database::~Database() {
    // The v2 close accepts statements that are still open: the connection is then released when
    // the last of them is finalized.
    if (db_) sqlite3_close_v2(db_);
}

bool Database::readOnly() const {
    // The second test catches a file opened for writing that the system protects: the engine then
    // falls back to read-only without failing.
    return options_.readOnly || sqlite3_db_readonly(db_, "main") == 1;
}

// Runs SQL whose rows nobody needs. The engine's message copy is freed at once, since translate
// reads the text from the connection.
void Database::exec(const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) throw lastError(rc);
}

void Database::beginWrite() {
    finishReads();
    if (checkpointOwed_) {
        // What the journal holds goes into the file, and the journal gives its space back.
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, "PRAGMA wal_checkpoint(TRUNCATE)", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0)
            checkpointOwed_ = false;
        sqlite3_finalize(st);
    }
    exec(QStringLiteral("BEGIN IMMEDIATE"));
}

void Database::failedWrite() noexcept {
    const int rc = sqlite3_extended_errcode(db_);
    rollback();
    if ((rc & 0xff) == SQLITE_FULL) noteFullDisk();
}

void Database::noteFullDisk() noexcept {
    sqlite3_stmt* st = nullptr;
    bool wal = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA journal_mode", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        wal = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "wal") == 0;
    sqlite3_finalize(st);
    if (!wal) return;
    // The journal was left to grow to 1000 pages before it is copied into the file; on a disk
    // with less room than that it takes all there is, and then nothing can be copied. Copied
    // after every 16 pages, and cut back to 64 KB when it starts over, it takes about what the
    // rollback journal takes.
    sqlite3_exec(db_, "PRAGMA wal_autocheckpoint = 16; PRAGMA journal_size_limit = 65536", nullptr, nullptr, nullptr);
    checkpointOwed_ = true;
}

// Deferred foreign keys are checked only here, so a commit can be refused after each single write
// went through. No table is known at this point, which gives the general message about related
// records.
void Database::commit() {
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) throw lastError(rc);   // the caller rolls back
}

void Database::rollback() noexcept {
    // Some errors make the engine roll back by itself. Autocommit is then on again, and a further
    // ROLLBACK would only be an error.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

Error Database::lastError(int rc, const QString& context) const { return translate(rc, nullptr, context); }

Error Database::lastError(int rc, const WriteContext& context) const { return translate(rc, &context, QString()); }

// The tables whose records refer to the row being deleted. With the row known, only those
// that hold such records; otherwise (or when none is found) every table with a foreign key
// to the row's table.
QStringList Database::referringTables(const WriteContext& write) const {
    // One foreign key of a child table: its columns, and those it points to in the same order. An
    // empty "to" means the key names no columns and so points to the primary key.
    struct Key { QString child; QStringList from, to; };
    std::vector<Key> keys;
    int lastId = -1;
    eachRow(db_, QStringLiteral("SELECT m.name, f.id, f.\"from\", f.\"to\" FROM sqlite_schema AS m, "
                                "pragma_foreign_key_list(m.name) AS f WHERE m.type = 'table' AND "
                                "f.\"table\" = ?1 COLLATE NOCASE ORDER BY m.name, f.id, f.seq"),
            {write.table}, [&](sqlite3_stmt* st) {
                const QString child = columnText(st, 0);
                const int id = sqlite3_column_int(st, 1);
                // A key over several columns comes as several rows with the same id, joined here
                // into one Key. Ids start again at 0 for each table, so the child's name is
                // compared too.
                if (keys.empty() || keys.back().child != child || lastId != id) keys.push_back({child, {}, {}});
                lastId = id;
                keys.back().from << columnText(st, 2);
                if (sqlite3_column_type(st, 3) != SQLITE_NULL) keys.back().to << columnText(st, 3);
            });
    QStringList all, holding;
    QStringList primaryKey;
    eachRow(db_, QStringLiteral("SELECT name FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk"), {write.table},
            [&](sqlite3_stmt* st) { primaryKey << columnText(st, 0); });
    for (const Key& k : keys) {
        if (!all.contains(k.child)) all << k.child;
        // Looking for the records makes sense only for a delete; for a save just the list of all
        // tables is used. A child already found through one key is not searched again through
        // another.
        if (write.kind != WriteContext::Delete || holding.contains(k.child)) continue;
        const QStringList to = k.to.isEmpty() ? primaryKey : k.to;
        // Columns that cannot be paired would make the comparison below invalid SQL.
        if (to.size() != k.from.size()) continue;
        QStringList from, target;
        for (const QString& f : k.from) from << quoteIdentifier(f);
        for (const QString& t : to) target << quoteIdentifier(t);
        const QString list = from.size() == 1 ? from[0] : u'(' + from.join(QStringLiteral(", ")) + u')';
        bool found = false;
        // Compares the child's columns with the row's key, as in (a, b) = (SELECT x, y ...). The
        // names go in with one arg call, so a "%1" inside a name is left alone. If the query
        // cannot run, as for a table without a rowid, found stays false and the full list is the
        // fallback.
        eachRow(db_, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = (SELECT %3 FROM %4 WHERE rowid = ?1) LIMIT 1")
                         .arg(quoteIdentifier(k.child), list, target.join(QStringLiteral(", ")), quoteIdentifier(write.table)),
                {QVariant(qlonglong(write.rowid))}, [&](sqlite3_stmt*) { found = true; });
        if (found) holding << k.child;
    }
    return holding.isEmpty() ? all : holding;
}

// Whether the text the engine gives for a refused CHECK rule is the rule's name (given by
// CONSTRAINT name CHECK in the table's definition, or any table's when the table is unknown)
// rather than its expression.
bool Database::isRuleName(const QString& table, const QString& text) const {
    if (text.isEmpty()) return false;
    const QRegularExpression named(QStringLiteral("\\bCONSTRAINT\\s+[\"`\\[']?") + QRegularExpression::escape(text) +
                                       QStringLiteral("[\"`\\]']?\\s+CHECK\\b"),
                                   QRegularExpression::CaseInsensitiveOption);
    bool found = false;
    eachRow(db_, QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'table' AND (?1 = '' OR name = ?1 COLLATE NOCASE)"),
            {table}, [&](sqlite3_stmt* st) {
                if (!found && named.match(columnText(st, 0)).hasMatch()) found = true;
            });
    return found;
}

QStringList Database::ruleFields(const QString& table, const QString& expression) const {
    QStringList out;
    if (table.isEmpty() || expression.isEmpty()) return out;
    eachRow(db_, QStringLiteral("SELECT name FROM pragma_table_info(?1)"), {table}, [&](sqlite3_stmt* st) {
        const QString name = columnText(st, 0);
        // The name as a word of its own, bare or in any of the engine's quotes.
        const QRegularExpression named(QStringLiteral("(^|[^\\w])[\"`\\[]?") + QRegularExpression::escape(name) +
                                           QStringLiteral("[\"`\\]]?($|[^\\w])"),
                                       QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
        if (named.match(expression).hasMatch()) out << name;
    });
    return out;
}

// The tables that a table's foreign keys refer to.
QStringList Database::referencedTables(const QString& table) const {
    QStringList out;
    eachRow(db_, QStringLiteral("SELECT DISTINCT \"table\" FROM pragma_foreign_key_list(?1)"), {table},
            [&](sqlite3_stmt* st) { out << columnText(st, 0); });
    return out;
}

Error Database::translate(int rc, const WriteContext* write, const QString& context) const {
    if (functionError_) {
        Error e = *functionError_;
        functionError_.reset();
        return e;
    }
    const int ext = sqlite3_extended_errcode(db_);
    const QString msg = QString::fromUtf8(sqlite3_errmsg(db_));
    const QString table = write ? write->table : QString();
    switch (ext) {
    case SQLITE_CONSTRAINT_NOTNULL: {
        const QString named = afterColon(msg);
        const QString t = table.isEmpty() ? tableOf(named) : table;
        const QString fields = fieldsOf(named, t);
        return Error(ErrRequiredField, QCoreApplication::translate("platform::Database",
            "The record cannot be saved: the field '%1' of the table '%2' cannot be empty.").arg(fields, t),
            {ErrorCause::MissingValue, t, fields.split(QStringLiteral(", "))});
    }
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY: {
        const QString named = afterColon(msg);
        const QString t = table.isEmpty() ? tableOf(named) : table;
        const QString fields = fieldsOf(named, t);
        return Error(ErrDuplicateKey, QCoreApplication::translate("platform::Database",
            "The record cannot be saved: another record of the table '%1' has the same value in '%2'.").arg(t, fields),
            {ErrorCause::DuplicateValue, t, fields.split(QStringLiteral(", "))});
    }
    case SQLITE_CONSTRAINT_CHECK: {
        const QString rule = afterColon(msg);
        ErrorCause cause{ErrorCause::RuleRefused, table};
        // The engine names a rule by its name, or an unnamed one by its expression: only a name
        // is for the user to read.
        if (isRuleName(table, rule)) cause.rule = rule;
        // An unnamed rule is told by the fields it looks at.
        else cause.fields = ruleFields(table, rule);
        if (table.isEmpty())
            return Error(ErrValidationRule, QCoreApplication::translate("platform::Database", "The record cannot be saved: a value breaks the rule '%1'.").arg(rule), cause);
        return Error(ErrValidationRule, QCoreApplication::translate("platform::Database",
            "The record cannot be saved: a value breaks the rule '%1' of the table '%2'.").arg(rule, table), cause);
    }
    case SQLITE_CONSTRAINT_DATATYPE: {
        // "cannot store TEXT value in INTEGER column Table.field"
        const qsizetype at = msg.lastIndexOf(QStringLiteral(" column "));
        const QString named = at < 0 ? QString() : msg.mid(at + 8).trimmed();
        const QString t = table.isEmpty() ? tableOf(named) : table;
        ErrorCause cause{ErrorCause::WrongType, t};
        if (!named.isEmpty()) cause.fields << fieldsOf(named, t);
        return Error(ErrTypeConversion, QCoreApplication::translate("platform::Database", "Data type conversion error: %1").arg(msg), cause);
    }
    case SQLITE_CONSTRAINT_FOREIGNKEY: {
        if (!write)
            return Error(ErrRelatedRecord, QCoreApplication::translate("platform::Database",
                "The changes cannot be saved: a record they need in another table is missing, or records of another "
                "table refer to a record they change."));
        if (write->kind == WriteContext::Save) {
            const QStringList parents = referencedTables(table);
            // A table that refers to others and is referred to: the engine does not say which
            // link the save broke, so both are named.
            const QStringList children = parents.isEmpty() ? QStringList() : referringTables(*write);
            ErrorCause cause{ErrorCause::MissingRelated, table, {}, parents, children};
            if (!children.isEmpty())
                return Error(ErrRelatedRecord, QCoreApplication::translate("platform::Database",
                    "The record cannot be saved: the table '%1' requires a related record in the tables %2, or records "
                    "of the tables %3 refer to it.").arg(table, quotedList(parents), quotedList(children)), cause);
            if (parents.size() == 1)
                return Error(ErrRelatedRecord, QCoreApplication::translate("platform::Database",
                    "The record cannot be saved: the table '%1' requires a related record in the table '%2'.").arg(table, parents[0]), cause);
            if (parents.size() > 1)
                return Error(ErrRelatedRecord, QCoreApplication::translate("platform::Database",
                    "The record cannot be saved: the table '%1' requires a related record in one of the tables %2.").arg(table, quotedList(parents)), cause);
            // A table with no foreign keys of its own fails only when others refer to the record.
        }
        const QStringList children = referringTables(*write);
        const bool deleting = write->kind == WriteContext::Delete;
        const ErrorCause cause{ErrorCause::Referenced, table, {}, children};
        if (children.size() == 1)
            return Error(ErrReferencedRecord, deleting
                ? QCoreApplication::translate("platform::Database", "The record cannot be deleted: records of the table '%1' refer to it.").arg(children[0])
                : QCoreApplication::translate("platform::Database", "The record cannot be changed: records of the table '%1' refer to it.").arg(children[0]), cause);
        return Error(ErrReferencedRecord, deleting
            ? QCoreApplication::translate("platform::Database", "The record cannot be deleted: records of the tables %1 refer to it.").arg(quotedList(children))
            : QCoreApplication::translate("platform::Database", "The record cannot be changed: records of the tables %1 refer to it.").arg(quotedList(children)), cause);
    }
    default: break;
    }
    const QString seconds = QString::number(options_.lockWaitMs / 1000.0, 'g', 3);
    switch (rc & 0xff) {
    case SQLITE_MISMATCH:
        return Error(ErrTypeConversion, QCoreApplication::translate("platform::Database", "Data type conversion error: %1").arg(msg),
                     {ErrorCause::WrongType, table});
    case SQLITE_READONLY:
        if (!table.isEmpty())
            return Error(ErrReadOnly, QCoreApplication::translate("platform::Database", "Cannot update the table '%1': the database is read-only.").arg(table));
        return Error(ErrReadOnly, QCoreApplication::translate("platform::Database", "Cannot update: the database or object is read-only."));
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Error(ErrDatabaseLocked, QCoreApplication::translate("platform::Database",
            "The database '%1' is locked by another program: it was still locked after a wait of %2 s. Try again "
            "when the other program has finished.").arg(path_, seconds));
    case SQLITE_CANTOPEN:
        return Error(ErrFileNotFoundDb, QCoreApplication::translate("platform::Database", "The database file '%1' cannot be opened.").arg(path_));
    case SQLITE_NOTADB:
        return Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The file '%1' is not a database.").arg(path_));
    case SQLITE_CORRUPT:
        return Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The database '%1' is damaged: %2").arg(path_, msg));
    default:
        if (!table.isEmpty())
            return Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The database reported an error on the table '%1': %2").arg(table, msg));
        if (!context.isEmpty())
            return Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The database reported an error (%1): %2").arg(context, msg));
        return Error(ErrDatabase, QCoreApplication::translate("platform::Database", "The database reported an error: %1").arg(msg));
    }
}

// --- statements --------------------------------------------------------------------------------

Statement::Statement(Database& db, const QString& sql) : db_(db) {
    const QByteArray utf8 = sql.toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(db.handle(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt_, &tail);
    if (rc != SQLITE_OK) {
        // Preparing may have to read the schema, so a locked or damaged file can show up here.
        // Those keep their own error; anything else is put down to the query's text.
        const int base = rc & 0xff;
        if (base == SQLITE_BUSY || base == SQLITE_LOCKED || base == SQLITE_NOTADB || base == SQLITE_CORRUPT)
            throw db.lastError(rc);
        throw Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The query cannot be run: %1").arg(QString::fromUtf8(sqlite3_errmsg(db.handle()))));
    }
    // Blank text or a lone comment prepares without an error but gives no statement.
    if (!stmt_) throw Error(ErrSyntax, QCoreApplication::translate("platform::Database", "The query is empty."));
    // The engine compiles only the first statement. tail_ records that more follows: "SELECT 1; "
    // leaves it false, "SELECT 1; SELECT 2" sets it. A trailing comment counts as more.
    for (; tail && *tail; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';') { tail_ = true; break; }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::bind(int index, const QVariant& v) {
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(stmt_, index);
    } else if (v.userType() == qMetaTypeId<StoredText>()) {
        const QByteArray b = v.value<StoredText>().bytes;
        rc = sqlite3_bind_text64(stmt_, index, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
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

// The first value goes to parameter "first" and the rest follow: with first = 3, two values fill
// parameters 3 and 4.
void Statement::bindAll(const QVariantList& values, int first) {
    for (int i = 0; i < values.size(); ++i) bind(first + i, values[i]);
}

// Shared by both step overloads; the type of the context picks the lastError that fits.
template <class Context>
bool Statement::stepWith(const Context& context) {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The Error is made before the reset, while the connection still holds this step's message.
    // The reset then ends the failed run, so the statement holds no lock and can be used again.
    const Error e = db_.lastError(rc, context);
    sqlite3_reset(stmt_);
    throw e;
}

bool Statement::step(const QString& context) { return stepWith(context); }

bool Statement::step(const WriteContext& context) { return stepWith(context); }

// The engine's reset keeps the bound values. Clearing them makes a parameter that is not bound
// again Null, not the last run's value.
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
        const int n = sqlite3_column_bytes(stmt_, i);
        if (!isUtf8(p, n)) return QVariant::fromValue(StoredText{QByteArray(p, n)});
        return QVariant(QString::fromUtf8(p, n));
    }
    }
}

qint64 Statement::columnInt64(int i) const { return sqlite3_column_int64(stmt_, i); }

// True when the statement does not itself write to the database file; the engine also counts BEGIN
// and COMMIT as such.
bool Statement::readOnly() const { return sqlite3_stmt_readonly(stmt_) != 0; }

}  // namespace platform::sql
