// Record sets over a generated table of 1,000,000 rows (and 10,000, to show that moves do not
// depend on the size): this library's data control with three bound text boxes, side by side
// with raw SQLite doing the same work (the floor) and with QSqlTableModel + QDataWidgetMapper
// (the peer). A summary of the ratios follows the benchmark run.
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/widgets/text_box.h"

#include <QApplication>
#include <QDataWidgetMapper>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <malloc.h>
#include <map>
#include <random>

namespace {

constexpr int kBig = 1000000;
constexpr int kSmall = 10000;

QString tablePath(int rows) {
    return QDir::temp().filePath(QStringLiteral("tavrion_bench_recordset_%1.sqlite").arg(rows));
}

// Names made of syllables; about one surname in eight holds an "x".
QString syllables(std::mt19937& rng, int n) {
    static const char* const parts[] = {"ro", "ma", "si", "ne", "ri", "ta", "lo", "ca", "be", "di",
                                        "fa", "gi", "mo", "pa", "ve", "ze", "lu", "no", "xa", "te"};
    QString s;
    for (int i = 0; i < n; ++i) s += QLatin1String(parts[rng() % 20]);
    s[0] = s[0].toUpper();
    return s;
}

// Generated once per size and kept in the temporary directory for later runs.
void ensureTable(int rows) {
    const QString path = tablePath(rows);
    if (QFile::exists(path)) {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_stmt* st = nullptr;
        int have = -1;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM Contatti", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            have = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (have == rows) return;
        QFile::remove(path);
    }
    std::fprintf(stderr, "generating %d rows into %s\n", rows, qPrintable(path));
    sqlite3* db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                     "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT);"
                     "BEGIN;", nullptr, nullptr, nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO Contatti (Nome, Cognome, Citta) VALUES (?, ?, ?)", -1, &ins, nullptr);
    std::mt19937 rng(1972);
    for (int i = 0; i < rows; ++i) {
        const QByteArray a = syllables(rng, 2).toUtf8(), b = syllables(rng, 3).toUtf8(), c = syllables(rng, 2).toUtf8();
        sqlite3_bind_text(ins, 1, a.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 2, b.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(ins, 3, c.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_step(ins);
        sqlite3_reset(ins);
    }
    sqlite3_finalize(ins);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// --- this library: a form with a data control and three bound text boxes -----------------------

struct Ours {
    explicit Ours(int rows) {
        form.setDirectory(QDir::tempPath());
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->setDatabaseName(QFileInfo(tablePath(rows)).fileName());
        data->setRecordSource(QStringLiteral("Contatti"));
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

struct Raw {
    explicit Raw(int rows) {
        sqlite3_open_v2(tablePath(rows).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_prepare_v2(db, "SELECT * FROM Contatti WHERE rowid = ?", -1, &row, nullptr);
        keys = keyset("SELECT rowid FROM Contatti ORDER BY rowid");
    }
    ~Raw() {
        sqlite3_finalize(row);
        sqlite3_close(db);
    }
    std::vector<sqlite3_int64> keyset(const char* sql) {
        std::vector<sqlite3_int64> k;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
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
    explicit Peer(int rows) : name(QStringLiteral("peer%1").arg(rows)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tablePath(rows));
        db.open();
        model = std::make_unique<QSqlTableModel>(nullptr, db);
        model->setTable(QStringLiteral("Contatti"));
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
    QString name;
    QSqlDatabase db;
    std::unique_ptr<QSqlTableModel> model;
    QDataWidgetMapper mapper;
    QLineEdit edits[3];
};

// Set up once per size and reused; released before the application object goes.
template <class T>
std::map<int, std::unique_ptr<T>>& cache() {
    static std::map<int, std::unique_ptr<T>> all;
    return all;
}
template <class T>
T& cached(int rows) {
    auto& p = cache<T>()[rows];
    if (!p) p = std::make_unique<T>(rows);
    return *p;
}

// The peers are dropped after an open, a filter or a sort, so that each benchmark starts alike.
std::map<int, std::unique_ptr<Peer>> peers;
Peer& peer(int rows) {
    auto& p = peers[rows];
    if (!p) p = std::make_unique<Peer>(rows);
    return *p;
}
void releasePeers() { peers.clear(); }

// --- the benchmarks ------------------------------------------------------------------------------

void openOurs(benchmark::State& s) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        Ours o(rows);
        benchmark::DoNotOptimize(o.data->recordset()->RecordCount());
    }
}
void openRecordsetOnly(benchmark::State& s) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        auto rs = platform::Recordset::open(platform::sql::Database::open(tablePath(rows), {}), QStringLiteral("Contatti"));
        benchmark::DoNotOptimize(rs->value(1));
    }
}
void openRaw(benchmark::State& s) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        Raw r(rows);
        r.show(0);
        benchmark::DoNotOptimize(r.keys.size());
    }
}
void openRawCount(benchmark::State& s) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(tablePath(rows).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT count(*) FROM Contatti", -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}
void openPeer(benchmark::State& s) {
    const int rows = int(s.range(0));
    releasePeers();
    for (auto _ : s) {
        Peer& p = peer(rows);
        s.PauseTiming();
        releasePeers();
        s.ResumeTiming();
        benchmark::DoNotOptimize(&p);
    }
    releasePeers();
}

void moveLastOurs(benchmark::State& s) {
    auto& o = cached<Ours>(int(s.range(0)));
    auto rs = o.data->recordset();
    for (auto _ : s) {
        rs->MoveFirst();
        rs->MoveLast();
    }
}
void moveLastRaw(benchmark::State& s) {
    auto& r = cached<Raw>(int(s.range(0)));
    for (auto _ : s) {
        r.show(0);
        r.show(r.keys.size() - 1);
    }
}
void moveLastPeer(benchmark::State& s) {
    auto& p = peer(int(s.range(0)));
    for (auto _ : s) {
        p.mapper.toFirst();
        p.mapper.toLast();
    }
}

void moveNextOurs(benchmark::State& s) {
    auto& o = cached<Ours>(int(s.range(0)));
    auto rs = o.data->recordset();
    for (auto _ : s) {
        rs->MoveFirst();
        for (int i = 0; i < 1000; ++i) rs->MoveNext();
    }
}
void moveNextRaw(benchmark::State& s) {
    auto& r = cached<Raw>(int(s.range(0)));
    for (auto _ : s)
        for (size_t i = 0; i <= 1000; ++i) r.show(i);
}
void moveNextPeer(benchmark::State& s) {
    auto& p = peer(int(s.range(0)));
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
void jumpOurs(benchmark::State& s) {
    auto& o = cached<Ours>(int(s.range(0)));
    auto rs = o.data->recordset();
    const auto to = jumps(int(s.range(0)));
    for (auto _ : s)
        for (int j : to) rs->setAbsolutePosition(j);
}
void jumpRaw(benchmark::State& s) {
    auto& r = cached<Raw>(int(s.range(0)));
    const auto to = jumps(int(s.range(0)));
    for (auto _ : s)
        for (int j : to) r.show(size_t(j));
}
void jumpPeer(benchmark::State& s) {
    auto& p = peer(int(s.range(0)));
    const auto to = jumps(int(s.range(0)));
    for (auto _ : s)
        for (int j : to) p.mapper.setCurrentIndex(j);
}

void filterOurs(benchmark::State& s) {
    auto& o = cached<Ours>(int(s.range(0)));
    auto full = o.data->recordset();
    for (auto _ : s) {
        full->setFilter(QStringLiteral("[Cognome] like '*x*'"));
        auto rs = full->openRecordset();
        o.data->setRecordset(rs);
        s.counters["rows"] = rs->RecordCount();
    }
    full->setFilter(QString());
    o.data->setRecordset(full);
}
void filterRaw(benchmark::State& s) {
    auto& r = cached<Raw>(int(s.range(0)));
    for (auto _ : s) {
        auto k = r.keyset("SELECT rowid FROM Contatti WHERE Cognome LIKE '%x%' ORDER BY rowid");
        s.counters["rows"] = double(k.size());
    }
}
void filterPeer(benchmark::State& s) {
    auto& p = peer(int(s.range(0)));
    for (auto _ : s) {
        p.model->setFilter(QStringLiteral("Cognome LIKE '%x%'"));
        p.select();
        s.counters["rows"] = p.model->rowCount();
    }
    releasePeers();
}

void sortOurs(benchmark::State& s) {
    auto& o = cached<Ours>(int(s.range(0)));
    auto full = o.data->recordset();
    for (auto _ : s) {
        full->setSort(QStringLiteral("[Cognome]"));
        auto rs = full->openRecordset();
        o.data->setRecordset(rs);
    }
    full->setSort(QString());
    o.data->setRecordset(full);
}
void sortRaw(benchmark::State& s) {
    auto& r = cached<Raw>(int(s.range(0)));
    for (auto _ : s) benchmark::DoNotOptimize(r.keyset("SELECT rowid FROM Contatti ORDER BY Cognome COLLATE NOCASE, rowid").size());
}
void sortPeer(benchmark::State& s) {
    auto& p = peer(int(s.range(0)));
    for (auto _ : s) {
        p.model->setSort(2, Qt::AscendingOrder);
        p.select();
    }
    releasePeers();
}

// Heap bytes in use, and the part of them that is the engine's (its page cache above all).
size_t heapInUse() { return mallinfo2().uordblks; }

// Collects each run's time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                std::string name = r.benchmark_name();
                if (const auto i = name.find("/iterations:"); i != std::string::npos) name.erase(i);
                times[name] = r.GetAdjustedCPUTime();
            }
    }
    std::map<std::string, double> times;   // CPU time in the run's time unit (ms here)
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ensureTable(kBig);
    ensureTable(kSmall);

    struct Op { const char* name; void (*ours)(benchmark::State&); void (*raw)(benchmark::State&); void (*peer)(benchmark::State&); };
    const Op ops[] = {
        {"open", openOurs, openRaw, openPeer},
        {"move_last", moveLastOurs, moveLastRaw, moveLastPeer},
        {"move_next_1000", moveNextOurs, moveNextRaw, moveNextPeer},
        {"jump_1000", jumpOurs, jumpRaw, jumpPeer},
        {"filter_like", filterOurs, filterRaw, filterPeer},
        {"sort", sortOurs, sortRaw, sortPeer},
    };
    for (const Op& op : ops)
        for (int rows : {kSmall, kBig}) {
            const bool slowPeer = rows == kBig && (std::string(op.name) == "open" || std::string(op.name) == "filter_like" || std::string(op.name) == "sort");
            benchmark::RegisterBenchmark((std::string(op.name) + "/tavrion").c_str(), op.ours)->Arg(rows)->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark((std::string(op.name) + "/raw_sqlite").c_str(), op.raw)->Arg(rows)->Unit(benchmark::kMillisecond);
            auto* p = benchmark::RegisterBenchmark((std::string(op.name) + "/qt_sql_peer").c_str(), op.peer)->Arg(rows)->Unit(benchmark::kMillisecond);
            if (slowPeer) p->Iterations(2);
        }
    benchmark::RegisterBenchmark("open/tavrion_recordset_only", openRecordsetOnly)->Arg(kBig)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("open/raw_sqlite_count_only", openRawCount)->Arg(kBig)->Unit(benchmark::kMillisecond);

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // Memory of an open record set over the big table, above the engine's page cache.
    {
        const size_t heap0 = heapInUse();
        const sqlite3_int64 engine0 = sqlite3_memory_used();
        Ours o(kBig);
        const double heap = double(heapInUse()) - double(heap0);
        const double engine = double(sqlite3_memory_used() - engine0);
        std::printf("\nmemory: an open data control over %d rows holds %.1f MB of heap: %.1f MB the engine's "
                    "(page cache), %.1f MB ours = %.2f bytes a row\n",
                    kBig, heap / 1e6, engine / 1e6, (heap - engine) / 1e6, (heap - engine) / kBig);
    }
    std::printf("\nsummary (CPU ms per run; ratios to raw SQLite)\n");
    std::printf("%-26s %12s %12s %12s %9s %9s\n", "operation", "tavrion", "raw sqlite", "qt sql peer", "ours/raw", "peer/raw");
    for (const Op& op : ops)
        for (int rows : {kSmall, kBig}) {
            std::string suffix = "/";
            suffix += std::to_string(rows);
            auto get = [&](const char* who) {
                const auto it = reporter.times.find(std::string(op.name) + "/" + who + suffix);
                return it == reporter.times.end() ? -1.0 : it->second;
            };
            const double o = get("tavrion"), r = get("raw_sqlite"), p = get("qt_sql_peer");
            if (o < 0 && r < 0 && p < 0) continue;
            std::printf("%-26s %12.3f %12.3f %12.3f %9.2f %9.2f\n", (op.name + suffix).c_str(), o, r, p,
                        r > 0 ? o / r : 0.0, r > 0 ? p / r : 0.0);
        }
    releasePeers();
    cache<Ours>().clear();
    cache<Raw>().clear();
    benchmark::Shutdown();
    return 0;
}
