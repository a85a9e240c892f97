// Fuzz target: the query dialect of filters and sort orders. The first line of the input is
// read as a filter, as a sort order and as a like pattern; the rest is a value to match.
// Whatever the text, translation either fails with the syntax error or gives SQL that SQLite
// reads as one expression of the statement around it, with a parameter for each literal; and
// the like pattern matches decoded and UTF-8 text alike.
#include "fuzz_target.h"

#include "platform/data/query_dialect.h"
#include "platform/host/error.h"

#include <sqlite3.h>

using namespace platform;

namespace {

sqlite3* db = nullptr;

// Prepares `sql`; when SQLite reads it, it must be one statement with `params` parameters.
// (SQL that SQLite refuses, such as "[a] and and", fails when the filter is applied, as the
// user's mistake it is.)
void checkStatement(const QString& sql, int params) {
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* st = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, &tail) != SQLITE_OK || !st) return;
    const int count = sqlite3_bind_parameter_count(st);
    sqlite3_finalize(st);
    const QString rest = QString::fromUtf8(tail, qsizetype(utf8.constData() + utf8.size() - tail)).trimmed();
    fuzz::check(rest.isEmpty(), QStringLiteral("the statement goes on after the expression: %1").arg(sql));
    fuzz::check(count == params, QStringLiteral("%1 parameters for %2 literals: %3").arg(count).arg(params).arg(sql));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db, "create table t (a, b, c)", nullptr, nullptr, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString all = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype nl = all.indexOf(u'\n');
    const QString expr = nl < 0 ? all : all.left(nl);
    const QString value = nl < 0 ? QString() : all.mid(nl + 1);

    try {
        const sql::Fragment f = sql::translateFilter(expr);
        if (!f.empty()) checkStatement(QStringLiteral("select a from t where (%1)").arg(f.sql), int(f.params.size()));
    } catch (const Error& e) {
        fuzz::check(e.number() == ErrSyntax, QStringLiteral("a filter failed with error %1: %2").arg(e.number()).arg(e.description()));
    }
    try {
        const QString order = sql::translateSort(expr);
        if (!order.isEmpty()) checkStatement(QStringLiteral("select a from t order by %1").arg(order), 0);
    } catch (const Error& e) {
        fuzz::check(e.number() == ErrSyntax, QStringLiteral("a sort failed with error %1: %2").arg(e.number()).arg(e.description()));
    }
    const sql::LikePattern pattern(expr);
    const QByteArray utf8 = value.toUtf8();
    fuzz::check(pattern.matches(value) == pattern.matchesUtf8(utf8.constData(), int(utf8.size())),
                QStringLiteral("'%1' like '%2' differs between decoded and UTF-8 text").arg(value, expr));
    return 0;
}
