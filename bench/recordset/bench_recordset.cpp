// Record sets over generated tables of 1,000,000 rows (and 10,000, to show that moves do not
// depend on the size): this library's data control with three bound text boxes, side by side
// with raw SQLite doing the same work (the floor) and with QSqlTableModel + QDataWidgetMapper
// (the peer). Each file holds the same names twice: in plain ASCII (Contatti) and as Italian
// names with accented letters (Accentati), for the filter and the sort.
//
// Every benchmark runs several repetitions, interleaved at random with those of the other sides
// so that a slow moment of the machine does not fall on one side only; the summary gives the
// minimum and the median of each. Opening and closing are timed apart, on every side. Memory is
// the growth of the process's resident size, not what the allocator counts.
#include "platform/data/data_control.h"
#include "platform/data/query_dialect.h"
#include "platform/host/form.h"
#include "platform/widgets/text_box.h"

#include "common/generated_file.h"
#include "common/memory.h"
#include "common/summary.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QDir>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <random>

namespace {

constexpr int kBig = 1000000;
constexpr int kSmall = 10000;
constexpr int kRepetitions = 5;
// The first record as a form opens: the same time at every size.
constexpr int kFirstSmall = 1000;
constexpr int kFirstHuge = 10000000;

QString tablePath(int rows) { return bench::generatedPath(QStringLiteral("recordset_two_tables"), rows); }
QString firstPath(int rows) { return bench::generatedPath(QStringLiteral("recordset_first"), rows); }

// The same names twice, each table drawn afresh from the same seed: about one surname in eight
// holds an "x", and in the accented table about one syllable in three carries an accent.
void ensureTable(int rows) {
    bench::ensure({
        .path = tablePath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT);"
                  "CREATE TABLE Accentati (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT);",
        .countSql = "SELECT (SELECT count(*) FROM Contatti) + (SELECT count(*) FROM Accentati)",
        .count = 2 * rows,
        .fill =
            [rows](sqlite3* db) {
                for (const char* table : {"Contatti", "Accentati"}) {
                    const bool accented = std::string(table) == "Accentati";
                    bench::Insert ins(db, std::string("INSERT INTO ") + table + " (Nome, Cognome, Citta) VALUES (?, ?, ?)");
                    std::mt19937 rng(1972);
                    for (int i = 0; i < rows; ++i) {
                        const bench::Person p = bench::person(rng, {.accented = accented});
                        ins.text(1, p.nome.toUtf8());
                        ins.text(2, p.cognome.toUtf8());
                        ins.text(3, p.citta.toUtf8());
                        ins.row();
                    }
                }
            },
    });
}

// One table of the same names, for the first record at 1,000 and 10,000,000 records.
void ensureFirstTable(int rows) {
    bench::ensure({
        .path = firstPath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT);",
        .countSql = "SELECT count(*) FROM Contatti",
        .count = rows,
        .fill =
            [rows](sqlite3* db) {
                bench::Insert ins(db, "INSERT INTO Contatti (Nome, Cognome, Citta) VALUES (?, ?, ?)");
                std::mt19937 rng(1972);
                for (int i = 0; i < rows; ++i) {
                    const bench::Person p = bench::person(rng);
                    ins.text(1, p.nome.toUtf8());
                    ins.text(2, p.cognome.toUtf8());
                    ins.text(3, p.citta.toUtf8());
                    ins.row();
                }
            },
    });
}

// --- this library: a form with a data control and three bound text boxes -----------------------

struct Ours {
    Ours(int rows, const QString& table) : Ours(tablePath(rows), table, 0) {}
    Ours(const QString& path, const QString& table, int) {
        form.setDirectory(QDir::tempPath());
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->setDatabaseName(QFileInfo(path).fileName());
        data->setRecordSource(table);
        for (const char* f : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(f));
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(f));
            boxes.push_back(t);
        }
        data->Refresh();
    }
    platform::Form form;
    platform::Data* data = nullptr;
    std::vector<platform::TextBox*> boxes;
};

// --- raw SQLite: a keyset and one statement by rowid, the values put into three line edits -------

int dialectOrder(void*, int na, const void* a, int nb, const void* b) {
    return platform::sql::compareText(static_cast<const char*>(a), na, static_cast<const char*>(b), nb);
}

struct Raw {
    Raw(int rows, const QString& table) {
        sqlite3_open_v2(tablePath(rows).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The library's text order on a bare connection, to time the order apart from the set.
        sqlite3_create_collation_v2(db, platform::sql::kTextCollation, SQLITE_UTF8, nullptr, dialectOrder, nullptr);
        const QByteArray sql = QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(platform::sql::quoteIdentifier(table)).toUtf8();
        sqlite3_prepare_v2(db, sql.constData(), -1, &row, nullptr);
        keys = keyset(QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(platform::sql::quoteIdentifier(table)));
    }
    ~Raw() {
        sqlite3_finalize(row);
        sqlite3_close(db);
    }
    std::vector<sqlite3_int64> keyset(const QString& sql) {
        std::vector<sqlite3_int64> k;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) k.push_back(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        return k;
    }
    void show(size_t pos) {
        sqlite3_bind_int64(row, 1, keys[pos]);
        if (sqlite3_step(row) == SQLITE_ROW)
            for (int i = 0; i < 3; ++i)
                edits[i].setText(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(row, i + 1))));
        sqlite3_reset(row);
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* row = nullptr;
    std::vector<sqlite3_int64> keys;
    QLineEdit edits[3];
};

// --- the peer: a table model with a widget mapper ------------------------------------------------

struct Peer {
    // Each peer has a connection of its own: one opened while a cached one lives must not replace it.
    Peer(int rows, const QString& table) : name(QStringLiteral("peer%1").arg(++serial)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tablePath(rows));
        db.open();
        model = std::make_unique<QSqlTableModel>(nullptr, db);
        model->setTable(table);
        mapper.setModel(model.get());
        for (int i = 0; i < 3; ++i) mapper.addMapping(&edits[i], i + 1);
        select();
    }
    // The exact count needs every row fetched: the model reads on demand.
    void select() {
        model->select();
        while (model->canFetchMore()) model->fetchMore();
        mapper.toFirst();
    }
    ~Peer() {
        model.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    static inline int serial = 0;
    QString name;
    QSqlDatabase db;
    std::unique_ptr<QSqlTableModel> model;
    QDataWidgetMapper mapper;
    QLineEdit edits[3];
};

// Set up once per size and table and reused; released before the application object goes.
template <class T>
std::map<std::pair<int, QString>, std::unique_ptr<T>>& cache() {
    static std::map<std::pair<int, QString>, std::unique_ptr<T>> all;
    return all;
}
template <class T>
T& cached(int rows, const QString& table = QStringLiteral("Contatti")) {
    auto& p = cache<T>()[{rows, table}];
    if (!p) p = std::make_unique<T>(rows, table);
    return *p;
}
// The peer's filter and sort change its model: a benchmark that changes it drops it after.
template <class T>
void release(int rows, const QString& table) { cache<T>().erase({rows, table}); }

// --- the benchmarks ------------------------------------------------------------------------------
// Each takes the number of rows and the table. Opening and closing are timed apart: the other
// half of each iteration runs with the clock stopped.

template <class T>
void openSide(benchmark::State& s, const QString& table) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        auto p = std::make_unique<T>(rows, table);
        s.PauseTiming();
        p.reset();
        s.ResumeTiming();
    }
}
template <class T>
void closeSide(benchmark::State& s, const QString& table) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        s.PauseTiming();
        auto p = std::make_unique<T>(rows, table);
        s.ResumeTiming();
        p.reset();
    }
}

void moveLastOurs(benchmark::State& s, const QString& table) {
    auto rs = cached<Ours>(int(s.range(0)), table).data->recordset();
    for (auto _ : s) {
        rs->MoveFirst();
        rs->MoveLast();
    }
}
void moveLastRaw(benchmark::State& s, const QString& table) {
    auto& r = cached<Raw>(int(s.range(0)), table);
    for (auto _ : s) {
        r.show(0);
        r.show(r.keys.size() - 1);
    }
}
void moveLastPeer(benchmark::State& s, const QString& table) {
    auto& p = cached<Peer>(int(s.range(0)), table);
    for (auto _ : s) {
        p.mapper.toFirst();
        p.mapper.toLast();
    }
}

void moveNextOurs(benchmark::State& s, const QString& table) {
    auto rs = cached<Ours>(int(s.range(0)), table).data->recordset();
    for (auto _ : s) {
        rs->MoveFirst();
        for (int i = 0; i < 1000; ++i) rs->MoveNext();
    }
}
void moveNextRaw(benchmark::State& s, const QString& table) {
    auto& r = cached<Raw>(int(s.range(0)), table);
    for (auto _ : s)
        for (size_t i = 0; i <= 1000; ++i) r.show(i);
}
void moveNextPeer(benchmark::State& s, const QString& table) {
    auto& p = cached<Peer>(int(s.range(0)), table);
    for (auto _ : s) {
        p.mapper.toFirst();
        for (int i = 0; i < 1000; ++i) p.mapper.toNext();
    }
}

std::vector<int> jumps(int rows) {
    std::mt19937 rng(7);
    std::vector<int> out(1000);
    for (int& j : out) j = int(rng() % unsigned(rows));
    return out;
}
void jumpOurs(benchmark::State& s, const QString& table) {
    auto rs = cached<Ours>(int(s.range(0)), table).data->recordset();
    const auto to = jumps(int(s.range(0)));
    for (auto _ : s)
        for (int j : to) rs->setAbsolutePosition(j);
}
void jumpRaw(benchmark::State& s, const QString& table) {
    auto& r = cached<Raw>(int(s.range(0)), table);
    const auto to = jumps(int(s.range(0)));
    for (auto _ : s)
        for (int j : to) r.show(size_t(j));
}
void jumpPeer(benchmark::State& s, const QString& table) {
    auto& p = cached<Peer>(int(s.range(0)), table);
    const auto to = jumps(int(s.range(0)));
    for (auto _ : s)
        for (int j : to) p.mapper.setCurrentIndex(j);
}

// The search a user types: surnames holding an "x", or an "Ò" (any case) in the accented table.
QString needle(const QString& table) { return table == u"Accentati" ? QStringLiteral("Ò") : QStringLiteral("x"); }

void filterOurs(benchmark::State& s, const QString& table) {
    auto& o = cached<Ours>(int(s.range(0)), table);
    auto full = o.data->recordset();
    for (auto _ : s) {
        full->setFilter(QStringLiteral("[Cognome] like '*%1*'").arg(needle(table)));
        auto rs = full->openRecordset();
        o.data->setRecordset(rs);
        s.counters["rows"] = rs->RecordCount();
    }
    full->setFilter(QString());
    o.data->setRecordset(full);
}
void filterRaw(benchmark::State& s, const QString& table) {
    auto& r = cached<Raw>(int(s.range(0)), table);
    // The engine's LIKE folds ASCII only: the accented needle is written as it is stored.
    const QString sql = QStringLiteral("SELECT rowid FROM %1 WHERE Cognome LIKE '%%2%' ORDER BY rowid")
                            .arg(platform::sql::quoteIdentifier(table), table == u"Accentati" ? QStringLiteral("ò") : QStringLiteral("x"));
    for (auto _ : s) s.counters["rows"] = double(r.keyset(sql).size());
}
void filterPeer(benchmark::State& s, const QString& table) {
    auto& p = cached<Peer>(int(s.range(0)), table);
    for (auto _ : s) {
        p.model->setFilter(QStringLiteral("Cognome LIKE '%%1%'").arg(table == u"Accentati" ? QStringLiteral("ò") : QStringLiteral("x")));
        p.select();
        s.counters["rows"] = p.model->rowCount();
    }
    release<Peer>(int(s.range(0)), table);
}

void sortOurs(benchmark::State& s, const QString& table) {
    auto& o = cached<Ours>(int(s.range(0)), table);
    auto full = o.data->recordset();
    for (auto _ : s) {
        full->setSort(QStringLiteral("[Cognome]"));
        auto rs = full->openRecordset();
        o.data->setRecordset(rs);
    }
    full->setSort(QString());
    o.data->setRecordset(full);
}
// The floor: the engine's own NOCASE order, which leaves accented letters after z.
void sortRaw(benchmark::State& s, const QString& table) {
    auto& r = cached<Raw>(int(s.range(0)), table);
    const QString sql = QStringLiteral("SELECT rowid FROM %1 ORDER BY Cognome COLLATE NOCASE, rowid").arg(platform::sql::quoteIdentifier(table));
    for (auto _ : s) benchmark::DoNotOptimize(r.keyset(sql).size());
}
void sortPeer(benchmark::State& s, const QString& table) {
    auto& p = cached<Peer>(int(s.range(0)), table);
    for (auto _ : s) {
        p.model->setSort(2, Qt::AscendingOrder);
        p.select();
    }
    release<Peer>(int(s.range(0)), table);
}
// The order alone: the same keyset query on a bare connection, the library's order against
// NOCASE, so that the cost of the comparison is not hidden in the rest of the work.
void orderDialect(benchmark::State& s, const QString& table) {
    auto& r = cached<Raw>(int(s.range(0)), table);
    const QString sql = QStringLiteral("SELECT rowid FROM %1 ORDER BY Cognome COLLATE %2, rowid")
                            .arg(platform::sql::quoteIdentifier(table), QLatin1String(platform::sql::kTextCollation));
    for (auto _ : s) benchmark::DoNotOptimize(r.keyset(sql).size());
}

// From nothing to the first record in the form's boxes: the form, its data control and boxes
// made, the record source opened. Closing is not timed.
void firstRecordOurs(benchmark::State& s) {
    const QString path = firstPath(int(s.range(0)));
    for (auto _ : s) {
        auto o = std::make_unique<Ours>(path, QStringLiteral("Contatti"), 0);
        benchmark::DoNotOptimize(o->boxes[0]->Text());
        s.PauseTiming();
        o.reset();
        s.ResumeTiming();
    }
}

// A like pattern at the engine's length limit against a text twice as long (a long note), the
// worst case for a matcher that backtracks: a run of plain characters, and one of wildcards,
// that never match. Backtracking from the last star took 13 s for the plain run.
void likeLongPattern(benchmark::State& s, bool wildcards) {
    const std::string text(2 * platform::sql::kMaxLikePatternBytes, 'a');
    QString run;
    if (wildcards)
        for (int i = 0; i < platform::sql::kMaxLikePatternBytes / 2 - 2; ++i) run += QStringLiteral("a?");
    else
        run = QString(platform::sql::kMaxLikePatternBytes - 3, u'a');
    const platform::sql::LikePattern pattern(u'*' + run + QStringLiteral("b*"));
    for (auto _ : s) benchmark::DoNotOptimize(pattern.matchesUtf8(text.data(), int(text.size())));
}

// What opening a side over the big table adds to the resident size. The allocator is first
// made to give back what earlier work left free, so that reused pages do not hide the growth.
template <class T>
double residentGrowth(const QString& table) {
    const bench::MemoryGrowth growth;
    T side(kBig, table);
    return growth.residentBytes();
}

// The process's peak resident size (VmHWM) and its resident size now, in bytes.
std::pair<double, double> peakAndResident() {
    double peak = 0, now = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            long kb = 0;
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) peak = double(kb) * 1024;
            if (std::sscanf(line, "VmRSS: %ld kB", &kb) == 1) now = double(kb) * 1024;
        }
        std::fclose(f);
    }
    return {peak, now};
}

// Opening the table of 10,000,000 records and reading its whole keyset (MoveLast): the peak of
// the resident size over the size it keeps once open, both as growth from before the open.
struct PeakMemory {
    double peak = 0, steady = 0;
};
PeakMemory openingPeak() {
    const bench::MemoryGrowth growth;
    // Writing 5 there makes the kernel start the peak afresh from the current size.
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    const double before = peakAndResident().second;
    Ours o(firstPath(kFirstHuge), QStringLiteral("Contatti"), 0);
    o.data->recordset()->MoveLast();
    const auto [peak, now] = peakAndResident();
    return {peak - before, now - before};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Repetitions interleaved at random between the sides, unless the command line says otherwise.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    bool given = false;
    for (int i = 1; i < argc; ++i) given = given || std::string(argv[i]).find("random_interleaving") != std::string::npos;
    if (!given) args.insert(args.begin() + 1, interleave.data());
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    ensureTable(kBig);
    ensureTable(kSmall);
    ensureFirstTable(kFirstSmall);
    ensureFirstTable(kFirstHuge);

    // Memory first, while the process is fresh: a data control over the big table, and the peer.
    {
        Ours warm(kSmall, QStringLiteral("Contatti"));   // the widget machinery's one-time cost
    }
    const sqlite3_int64 engine0 = sqlite3_memory_used();
    double oursEngine = 0;
    const double oursGrowth = [&] {
        const bench::MemoryGrowth growth;
        Ours o(kBig, QStringLiteral("Contatti"));
        oursEngine = double(sqlite3_memory_used() - engine0);
        return growth.residentBytes();
    }();
    const double peerGrowth = residentGrowth<Peer>(QStringLiteral("Contatti"));
    const PeakMemory opening = openingPeak();

    using Fn = void (*)(benchmark::State&, const QString&);
    struct Op { const char* name; Fn ours, raw, peer; bool accented; };
    const Op ops[] = {
        {"open", openSide<Ours>, openSide<Raw>, openSide<Peer>, false},
        {"close", closeSide<Ours>, closeSide<Raw>, closeSide<Peer>, false},
        {"move_last", moveLastOurs, moveLastRaw, moveLastPeer, false},
        {"move_next_1000", moveNextOurs, moveNextRaw, moveNextPeer, false},
        {"jump_1000", jumpOurs, jumpRaw, jumpPeer, false},
        {"filter_like", filterOurs, filterRaw, filterPeer, true},
        {"sort", sortOurs, sortRaw, sortPeer, true},
        {"order_only", orderDialect, sortRaw, nullptr, true},
    };
    // Opening and closing stop the clock for the other half: they run a fixed number of times,
    // or the benchmark would repeat the untimed half until the timed one filled its time.
    auto add = [](const std::string& name, Fn fn, const QString& table, int rows, bool slow, bool halves) {
        auto* b = benchmark::RegisterBenchmark(name.c_str(), [fn, table](benchmark::State& s) { fn(s, table); });
        bench::withMinimum(b->Arg(rows)->Unit(benchmark::kMillisecond)->Repetitions(slow ? 3 : kRepetitions)->ReportAggregatesOnly(true));
        if (slow) b->Iterations(1);
        else if (halves) b->Iterations(rows == kBig ? 3 : 30);
    };
    for (const Op& op : ops)
        for (const QString& table : op.accented ? QStringList{"Contatti", "Accentati"} : QStringList{"Contatti"})
            for (int rows : {kSmall, kBig}) {
                const std::string base = std::string(op.name) + (table == u"Accentati" ? "_accented" : "");
                const bool peerSlow = rows == kBig && (std::string(op.name) == "open" || std::string(op.name) == "close" ||
                                                        std::string(op.name) == "filter_like" || std::string(op.name) == "sort");
                const bool halves = std::string(op.name) == "open" || std::string(op.name) == "close";
                add(base + "/tavrion", op.ours, table, rows, false, halves);
                add(base + "/raw_sqlite", op.raw, table, rows, false, halves);
                if (op.peer) add(base + "/qt_sql_peer", op.peer, table, rows, peerSlow, halves);
            }

    for (int rows : {kFirstSmall, kFirstHuge})
        bench::withMinimum(benchmark::RegisterBenchmark("first_record/tavrion", firstRecordOurs)
                               ->Arg(rows)->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->Iterations(rows == kFirstHuge ? 3 : 30)
                               ->ReportAggregatesOnly(true));
    for (bool wildcards : {false, true})
        bench::withMinimum(benchmark::RegisterBenchmark(wildcards ? "like_50000_wildcards/tavrion" : "like_50000_plain/tavrion",
                                                        [wildcards](benchmark::State& s) { likeLongPattern(s, wildcards); })
                               ->Unit(benchmark::kMillisecond)->Repetitions(kRepetitions)->ReportAggregatesOnly(true));

    // Each benchmark's minimum and median for the summary, of CPU time in ms.
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nmemory (growth of the resident size): a data control over %d rows adds %.1f MB, "
                "%.1f MB of it the engine's page cache, %.2f bytes a row beyond it; the peer adds %.1f MB\n",
                kBig, oursGrowth / 1e6, oursEngine / 1e6, (oursGrowth - oursEngine) / kBig, peerGrowth / 1e6);
    std::printf("opening %d rows to the last record: the resident size peaks %.1f MB above where it started and keeps %.1f MB "
                "(a transient of %.1f MB)\n",
                kFirstHuge, opening.peak / 1e6, opening.steady / 1e6, (opening.peak - opening.steady) / 1e6);
    std::printf("\nsummary: CPU ms per run, minimum and median of the repetitions; ratios of the medians to raw SQLite\n");
    std::printf("%-30s %17s %17s %17s %9s %9s\n", "operation", "tavrion", "raw sqlite", "qt sql peer", "ours/raw", "peer/raw");
    for (const Op& op : ops)
        for (const char* suffixTable : {"", "_accented"}) {
            if (*suffixTable && !op.accented) continue;
            for (int rows : {kSmall, kBig}) {
                const std::string base = std::string(op.name) + suffixTable;
                const std::string tail = bench::argSuffix(rows);
                const auto name = [&](const char* who) { return base + "/" + who + tail; };
                const double om = reporter.median(name("tavrion")), rm = reporter.median(name("raw_sqlite")),
                             pm = reporter.median(name("qt_sql_peer"));
                if (om < 0 && rm < 0 && pm < 0) continue;
                auto cell = [&](const char* who, double median) {
                    static char buf[64];
                    const double mn = reporter.minimum(name(who));
                    if (median < 0) std::snprintf(buf, sizeof buf, "%17s", "-");
                    else std::snprintf(buf, sizeof buf, "%8.3f %8.3f", mn, median);
                    return std::string(buf);
                };
                const std::string o = cell("tavrion", om), r = cell("raw_sqlite", rm), p = cell("qt_sql_peer", pm);
                std::printf("%-30s %17s %17s %17s %9.2f %9s\n", (base + tail).c_str(), o.c_str(), r.c_str(), p.c_str(),
                            rm > 0 ? om / rm : 0.0, pm > 0 && rm > 0 ? QByteArray::number(pm / rm, 'f', 2).constData() : "-");
            }
        }
    std::printf("(order_only: the keyset sorted in the library's text order against the engine's NOCASE, both on a bare connection)\n");
    for (const char* like : {"like_50000_plain/tavrion", "like_50000_wildcards/tavrion"})
        if (reporter.median(like) >= 0)
            std::printf("%-30s %8.3f %8.3f  (a 50,000-byte pattern against a 100,000-byte text, per row)\n", like,
                        reporter.minimum(like), reporter.median(like));
    {
        const double small = reporter.median("first_record/tavrion" + bench::argSuffix(kFirstSmall)),
                     huge = reporter.median("first_record/tavrion" + bench::argSuffix(kFirstHuge));
        if (small > 0 && huge > 0)
            std::printf("%-30s %8.3f ms at %d records, %8.3f ms at %d: %.2f times the time at %d (medians)\n", "first_record/tavrion",
                        small, kFirstSmall, huge, kFirstHuge, huge / small, kFirstSmall);
    }
    cache<Ours>().clear();
    cache<Raw>().clear();
    cache<Peer>().clear();
    benchmark::Shutdown();
    return 0;
}
