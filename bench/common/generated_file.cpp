/*
 * Creates SQLite files of test rows and reuses them between runs. An existing file is first asked
 * for its count, and only a mismatch leads to deleting and filling it again. The row text comes
 * from a random generator the caller passes in, so the same seed and the same calls give the same
 * names.
 */
#include "common/generated_file.h"

#include <QDir>
#include <QFile>

#include <cstdio>

namespace bench {

QString generatedPath(const QString& name, int rows) {
    // The row count is part of the name, so each table size keeps its own file.
    return QDir::temp().filePath(QStringLiteral("tavrion_bench_%1_%2.sqlite").arg(name).arg(rows));
}

namespace {

// What `sql` answers in a file opened read-only; -1 when it cannot tell.
int countIn(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite can hand back a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return -1;
    }
    sqlite3_stmt* st = nullptr;
    int have = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        have = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return have;
}

}  // namespace

void ensure(const GeneratedFile& file) {
    if (QFile::exists(file.path)) {
        if (countIn(file.path, file.countSql) == file.count) return;
        QFile::remove(file.path);
    }
    std::fprintf(stderr, "generating %d rows into %s\n", file.count, qPrintable(file.path));
    sqlite3* db = nullptr;
    sqlite3_open(file.path.toUtf8().constData(), &db);
    const std::string begin = std::string("PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;") + file.schema + "BEGIN;";
    sqlite3_exec(db, begin.c_str(), nullptr, nullptr, nullptr);
    file.fill(db);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Must be destroyed before the database is closed, so it belongs inside `fill`: sqlite3_close
// refuses while a statement is open.
Insert::Insert(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr); }
Insert::~Insert() { sqlite3_finalize(st_); }
// Columns count from 1, as in SQLite's bind calls.
void Insert::text(int column, const QByteArray& utf8) { sqlite3_bind_text(st_, column, utf8.constData(), -1, SQLITE_TRANSIENT); }
void Insert::literal(int column, const char* text) { sqlite3_bind_text(st_, column, text, -1, SQLITE_STATIC); }
void Insert::real(int column, double value) { sqlite3_bind_double(st_, column, value); }
void Insert::null(int column) { sqlite3_bind_null(st_, column); }
void Insert::row() {
    sqlite3_step(st_);
    // Reset keeps the bound values, so a column not bound again repeats its last one.
    sqlite3_reset(st_);
}

// `count` must be at least 1, since the first letter is written to, and `alphabet` at least 1,
// since it divides.
QString syllables(std::mt19937& rng, int count, Syllables kind) {
    static const char* const parts[] = {"ro", "ma", "si", "ne", "ri", "ta", "lo", "ca", "be", "di",
                                        "fa", "gi", "mo", "pa", "ve", "ze", "lu", "no", "xa", "te"};
    static const char* const accents[] = {"rò", "mà", "sì", "nè", "rì", "tà", "lò", "cà", "bè", "dì",
                                          "fà", "gì", "mò", "pà", "vè", "zé", "lù", "nò", "xà", "tè"};
    QString s;
    for (int i = 0; i < count; ++i) {
        const unsigned k = rng() % unsigned(kind.alphabet);
        // The second draw happens only for accented names, so one seed gives different syllables
        // with and without accents.
        const bool accent = kind.accented && rng() % 3 == 0;
        s += QString::fromUtf8(accent ? accents[k] : parts[k]);
    }
    s[0] = s[0].toUpper();
    return s;
}

Person person(std::mt19937& rng, Syllables kind) {
    Person p;
    p.nome = syllables(rng, 2, kind);
    p.cognome = syllables(rng, 3, kind);
    p.citta = syllables(rng, 2, kind);
    return p;
}

}  // namespace bench
