// The data grid over generated tables of 1,000 and 1,000,000 rows: opening it and painting the
// first screen, jumping to the middle row and painting, and scrolling 100 screens, side by side
// with a QTableView over a QSqlTableModel doing the same (which fetches its way down to a row).
// Painting is rendering the widget into an image, as a window's repaint does. A summary of the
// ratios and of the memory (the process's resident size, and the heap) follows the run.
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"
#include "platform/host/form.h"

#include "common/generated_file.h"
#include "common/kept.h"
#include "common/memory.h"
#include "common/summary.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>

namespace {

constexpr int kBig = 1000000;
constexpr int kSmall = 1000;
constexpr int kWidth = 900, kHeight = 600;

QString tablePath(int rows) { return bench::generatedPath(QStringLiteral("grid"), rows); }

// Contacts with a telephone number and an e-mail address made from the name.
void ensureTable(int rows) {
    bench::ensure({
        .path = tablePath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT, Citta TEXT, Telefono TEXT, Email TEXT);",
        .countSql = "SELECT count(*) FROM Contatti",
        .count = rows,
        .fill =
            [rows](sqlite3* db) {
                bench::Insert ins(db, "INSERT INTO Contatti (Nome, Cognome, Citta, Telefono, Email) VALUES (?, ?, ?, ?, ?)");
                std::mt19937 rng(1972);
                for (int i = 0; i < rows; ++i) {
                    const bench::Person p = bench::person(rng);
                    const QByteArray t = QByteArray::number(3000000000LL + qint64(rng() % 999999999));
                    const QByteArray e = (p.nome + QLatin1Char('.') + p.cognome + QStringLiteral("@esempio.it")).toLower().toUtf8();
                    ins.text(1, p.nome.toUtf8());
                    ins.text(2, p.cognome.toUtf8());
                    ins.text(3, p.citta.toUtf8());
                    ins.text(4, t);
                    ins.text(5, e);
                    ins.row();
                }
            },
    });
}

void paint(QWidget* w) {
    static QImage image(kWidth, kHeight, QImage::Format_ARGB32_Premultiplied);
    w->render(&image);
    benchmark::DoNotOptimize(image.constBits());
}

// --- this library: a shown form whose data control is open; grids come and go on it ------------

struct Ours {
    explicit Ours(int rows) {
        form.setDirectory(QDir::tempPath());
        form.resize(kWidth + 40, kHeight + 80);
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->setDatabaseName(QFileInfo(tablePath(rows)).fileName());
        data->setRecordSource(QStringLiteral("Contatti"));
        data->setGeometry(0, kHeight + 10, 300, 24);
        form.show();   // opens the record set (formLoaded)
        QApplication::processEvents();
    }
    // Placed on the shown form and named its data control: it shows the first screen at once,
    // without the event loop running first.
    platform::DataGrid* addGrid() {
        auto* g = form.add<platform::DataGrid>(QStringLiteral("grdContatti%1").arg(++made));
        g->setDataSource(QStringLiteral("Data1"));
        g->setSplitLayout({QVariantMap{{"ColumnCount", 3}}, QVariantMap{}});
        g->setGeometry(0, 0, kWidth, kHeight);
        g->show();
        return g;
    }
    platform::Recordset& rs() { return *data->recordset(); }
    platform::Form form;
    platform::Data* data = nullptr;
    int made = 0;
};

// What every figure is measured on: a grid showing a screen of rows in both splits, each of
// them given room. A grid that shows less (not yet bound, or a split left 0 pixels wide until
// the event loop runs) would paint less and make its figures meaningless.
const char* notAFullScreen(const platform::DataGrid* g) {
    if (g->screenRows() < 20 || g->model()->columnCount() == 0) return "the grid shows no rows";
    for (int i = 0; i < 2; ++i)
        if (!g->splitView(i) || g->splitView(i)->viewport()->width() < 100) return "a split of the grid has no room";
    return nullptr;
}

bench::KeptBySize<Ours> oursFor;

// One grid kept per size for the paint, jump and scroll runs.
std::map<int, platform::DataGrid*> grids;
platform::DataGrid* gridFor(int rows) {
    auto*& g = grids[rows];
    if (!g) g = oursFor(rows).addGrid();
    return g;
}

bool checked(benchmark::State& s, const platform::DataGrid* g) {
    if (const char* wrong = notAFullScreen(g)) {
        s.SkipWithError(wrong);
        return false;
    }
    return true;
}

void gridPaint(benchmark::State& s) {
    platform::DataGrid* g = gridFor(int(s.range(0)));
    if (!checked(s, g)) return;
    paint(g);
    for (auto _ : s) paint(g);
}

// A record set assigned to the data control (as Refresh or a panel's filter does): the grid
// drops the old rows, shows the new set's first screen and paints it. The set was opened
// beforehand, since its keyset is the data control's cost, not the grid's.
void gridOpen(benchmark::State& s) {
    const int rows = int(s.range(0));
    Ours& o = oursFor(rows);
    platform::DataGrid* g = gridFor(rows);
    if (!checked(s, g)) return;
    const auto db = o.rs().database();
    for (auto _ : s) {
        s.PauseTiming();
        auto next = platform::Recordset::open(db, QStringLiteral("Contatti"));
        s.ResumeTiming();
        o.data->setRecordset(next);
        paint(g);
    }
    benchmark::DoNotOptimize(g->screenRows());
}

// The grid made, placed on the form, bound to the open data control and painted: the widgets'
// own making (two table views, their headers, the style's polish) included.
void gridCreate(benchmark::State& s) {
    Ours& o = oursFor(int(s.range(0)));
    for (auto _ : s) {
        platform::DataGrid* g = o.addGrid();
        paint(g);
        s.PauseTiming();
        const char* wrong = notAFullScreen(g);
        delete g;
        if (wrong) return s.SkipWithError(wrong);
        s.ResumeTiming();
    }
}

void gridJump(benchmark::State& s) {
    const int rows = int(s.range(0));
    platform::DataGrid* g = gridFor(rows);
    if (!checked(s, g)) return;
    platform::Recordset& rs = oursFor(rows).rs();
    // Two rows far apart, so that each jump reads rows it has not read.
    const int targets[2] = {rows / 2, rows / 4};
    int k = 0;
    for (auto _ : s) {
        rs.setAbsolutePosition(targets[k ^= 1]);
        paint(g);
    }
    rs.MoveFirst();
}

void gridScroll(benchmark::State& s) {
    const int rows = int(s.range(0));
    platform::DataGrid* g = gridFor(rows);
    if (!checked(s, g)) return;
    QScrollBar* bar = g->verticalBar();
    for (auto _ : s) {
        s.PauseTiming();
        bar->setValue(0);
        s.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            bar->setValue(bar->value() + bar->pageStep());
            paint(g);
        }
    }
    bar->setValue(0);
}

// Opening the record set itself (its keyset), which the grid does not add to.
void recordsetOpen(benchmark::State& s) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        auto rs = platform::Recordset::open(platform::sql::Database::open(tablePath(rows), {}), QStringLiteral("Contatti"));
        benchmark::DoNotOptimize(rs->RecordCount());
    }
}

// --- the peer: a table view over a table model ---------------------------------------------------

struct Peer {
    explicit Peer(int rows) : name(QStringLiteral("peer%1").arg(rows)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tablePath(rows));
        db.open();
        model = std::make_unique<QSqlTableModel>(nullptr, db);
        model->setTable(QStringLiteral("Contatti"));
        model->select();   // the first rows; the rest on demand
        view = std::make_unique<QTableView>();
        view->setModel(model.get());
        view->setGeometry(0, 0, kWidth, kHeight);
        view->show();
    }
    ~Peer() {
        view.reset();
        model.reset();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(name);
    }
    // A row beyond what was fetched needs every row before it fetched first.
    void jump(int row) {
        while (model->rowCount() <= row && model->canFetchMore()) model->fetchMore();
        const QModelIndex i = model->index(row, 1);
        view->setCurrentIndex(i);
        view->scrollTo(i);
    }
    QString name;
    QSqlDatabase db;
    std::unique_ptr<QSqlTableModel> model;
    std::unique_ptr<QTableView> view;
};

void peerPaint(benchmark::State& s) {
    Peer p(int(s.range(0)));
    paint(p.view.get());
    for (auto _ : s) paint(p.view.get());
}

void peerOpen(benchmark::State& s) {
    for (auto _ : s) {
        auto p = std::make_unique<Peer>(int(s.range(0)));
        paint(p->view.get());
        s.PauseTiming();
        p.reset();
        s.ResumeTiming();
    }
}

void peerJump(benchmark::State& s) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        s.PauseTiming();
        auto p = std::make_unique<Peer>(rows);
        s.ResumeTiming();
        p->jump(rows / 2);
        paint(p->view.get());
        s.PauseTiming();
        p.reset();
        s.ResumeTiming();
    }
}

void peerScroll(benchmark::State& s) {
    const int rows = int(s.range(0));
    for (auto _ : s) {
        s.PauseTiming();
        auto p = std::make_unique<Peer>(rows);
        paint(p->view.get());
        QScrollBar* bar = p->view->verticalScrollBar();
        s.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            bar->setValue(bar->value() + bar->pageStep());
            paint(p->view.get());
        }
        s.PauseTiming();
        p.reset();
        s.ResumeTiming();
    }
}

// --- memory ----------------------------------------------------------------------------------

struct Footprint {
    double rss, heap;
};

// What a grid adds to its open data control after the first screen, a jump to the middle and
// 100 screens of scrolling.
Footprint gridFootprint(int rows) {
    Ours& o = oursFor(rows);
    const bench::MemoryGrowth growth;
    auto* g = o.addGrid();
    paint(g);
    o.rs().setAbsolutePosition(rows / 2);
    paint(g);
    for (int i = 0; i < 100; ++i) {
        g->verticalBar()->setValue(g->verticalBar()->value() + g->verticalBar()->pageStep());
        paint(g);
    }
    const Footprint f{growth.residentBytes() / 1e6, growth.heapBytes() / 1e6};
    delete g;
    o.rs().MoveFirst();
    return f;
}

// The peer's view and model after the same work, above an open connection.
Footprint peerFootprint(int rows) {
    const bench::MemoryGrowth growth;
    Footprint f{};
    {
        Peer p(rows);
        paint(p.view.get());
        p.jump(rows / 2);
        paint(p.view.get());
        for (int i = 0; i < 100; ++i) {
            p.view->verticalScrollBar()->setValue(p.view->verticalScrollBar()->value() + p.view->verticalScrollBar()->pageStep());
            paint(p.view.get());
        }
        f = {growth.residentBytes() / 1e6, growth.heapBytes() / 1e6};
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ensureTable(kSmall);
    ensureTable(kBig);

    struct Op { const char* name; void (*ours)(benchmark::State&); void (*peer)(benchmark::State&); };
    const Op ops[] = {
        {"paint_screen", gridPaint, peerPaint},
        {"open_and_paint", gridOpen, nullptr},
        {"create_open_and_paint", gridCreate, peerOpen},
        {"jump_middle_and_paint", gridJump, peerJump},
        {"scroll_100_screens", gridScroll, peerScroll},
    };
    for (const Op& op : ops)
        for (int rows : {kSmall, kBig}) {
            benchmark::RegisterBenchmark((std::string(op.name) + "/tavrion").c_str(), op.ours)->Arg(rows)->Unit(benchmark::kMillisecond);
            if (!op.peer) continue;
            auto* p = benchmark::RegisterBenchmark((std::string(op.name) + "/qt_table_view").c_str(), op.peer)->Arg(rows)->Unit(benchmark::kMillisecond);
            if (rows == kBig && std::string(op.name) == "jump_middle_and_paint") p->Iterations(3);
        }
    for (int rows : {kSmall, kBig})
        benchmark::RegisterBenchmark("recordset_open/tavrion", recordsetOpen)->Arg(rows)->Unit(benchmark::kMillisecond);

    // CPU time in milliseconds: the machine may be shared, and painting runs on one thread.
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto get = [&](const std::string& name) { return reporter.time(name); };
    std::printf("\nsummary (CPU ms per run)\n");
    std::printf("%-34s %12s %14s %9s\n", "operation", "tavrion", "qt table view", "peer/ours");
    for (const Op& op : ops)
        for (int rows : {kSmall, kBig}) {
            const std::string suffix = bench::argSuffix(rows);
            const double o = get(std::string(op.name) + "/tavrion" + suffix), p = get(std::string(op.name) + "/qt_table_view" + suffix);
            if (o < 0 && p < 0) continue;
            std::printf("%-34s %12.3f %14.3f %9.1f\n", (op.name + suffix).c_str(), o, p, o > 0 ? p / o : 0.0);
        }
    const std::string big = bench::argSuffix(kBig), small = bench::argSuffix(kSmall);
    const double paintBig = get("paint_screen/tavrion" + big);
    std::printf("\ntargets for the grid at %d rows (one screen's paint %.3f ms):\n", kBig, paintBig);
    for (const char* op : {"open_and_paint", "jump_middle_and_paint", "create_open_and_paint"}) {
        const double b = get(std::string(op) + "/tavrion" + big), s = get(std::string(op) + "/tavrion" + small);
        std::printf("  %-24s %.3f ms = %.2f x one screen's paint (target < 2); %.2f x the same at %d rows (target about 1)\n", op, b,
                    paintBig > 0 ? b / paintBig : 0.0, s > 0 ? b / s : 0.0, kSmall);
    }

    std::printf("\nmemory after the first screen, a jump to the middle and 100 screens of scrolling (MB)\n");
    std::printf("%-10s %14s %14s %16s %16s\n", "rows", "grid resident", "grid heap", "peer resident", "peer heap");
    for (int rows : {kSmall, kBig}) {
        const Footprint g = gridFootprint(rows);
        const Footprint p = peerFootprint(rows);
        std::printf("%-10d %14.2f %14.2f %16.2f %16.2f\n", rows, g.rss, g.heap, p.rss, p.heap);
    }
    for (auto& [rows, g] : grids) delete g;
    grids.clear();
    oursFor.clear();
    benchmark::Shutdown();
    return 0;
}
