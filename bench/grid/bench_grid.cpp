// The data grid over generated tables of 1,000 and 1,000,000 rows: opening it and painting the
// first screen, jumping to the middle row and painting, and scrolling 100 screens, side by side
// with a QTableView over a QSqlTableModel doing the same (which fetches its way down to a row),
// its rows as high as the grid's so that a screen shows as many. Painting is rendering the widget
// into an image, as a window's repaint does. The sides are measured in turn, in an order drawn
// at random each round (common/paired.h); the memory (the process's resident size, and the
// heap) follows the run.
#include "platform/data/data_control.h"
#include "platform/data/data_grid.h"
#include "platform/data/recordset.h"
#include "platform/host/form.h"

#include "common/generated_file.h"
#include "common/kept.h"
#include "common/memory.h"
#include "common/paired.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlTableModel>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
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
    if (!g) {
        g = oursFor(rows).addGrid();
        if (const char* wrong = notAFullScreen(g)) {
            std::fprintf(stderr, "grid over %d rows: %s\n", rows, wrong);
            std::exit(1);
        }
    }
    return g;
}

// The rows a table view shows wholly or in part.
int rowsOnScreen(const QTableView* v) {
    const int first = v->rowAt(0), last = v->rowAt(v->viewport()->height() - 1);
    return first < 0 ? 0 : (last < 0 ? v->model()->rowCount() : last) - first + 1;
}

// --- the peer: a table view over a table model, its rows as high as the grid's --------------------

struct Peer {
    Peer(int rows, int rowHeight) : name(QStringLiteral("peer%1_%2").arg(rows).arg(++serial)) {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(tablePath(rows));
        db.open();
        model = std::make_unique<QSqlTableModel>(nullptr, db);
        model->setTable(QStringLiteral("Contatti"));
        model->select();   // the first rows; the rest on demand
        view = std::make_unique<QTableView>();
        // The same rows a screen as the grid shows, so that a screen is the same work.
        view->verticalHeader()->setMinimumSectionSize(rowHeight);
        view->verticalHeader()->setDefaultSectionSize(rowHeight);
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
    static inline int serial = 0;
    QString name;
    QSqlDatabase db;
    std::unique_ptr<QSqlTableModel> model;
    std::unique_ptr<QTableView> view;
};

int gridRowHeight(int rows) { return gridFor(rows)->splitView(0)->rowHeight(0); }

// A peer made before a sample and dropped before the next, untimed.
std::map<int, std::unique_ptr<Peer>> fresh;
Peer& freshPeer(int rows) { return *fresh[rows]; }
void remakePeer(int rows) {
    fresh[rows].reset();
    fresh[rows] = std::make_unique<Peer>(rows, gridRowHeight(rows));
    paint(fresh[rows]->view.get());
}
// One peer kept per size, for the paint and open runs.
std::map<int, std::unique_ptr<Peer>> keptPeers;
Peer& keptPeer(int rows) {
    auto& p = keptPeers[rows];
    if (!p) p = std::make_unique<Peer>(rows, gridRowHeight(rows));
    return *p;
}

// A hundred screens down, each of rows the screen before did not show: a table too short for
// them starts again from its top, so that every size pages through the same number of rows.
void scroll100(QWidget* w, QScrollBar* bar) {
    for (int i = 0; i < 100; ++i) {
        bar->setValue(bar->value() + bar->pageStep() > bar->maximum() ? 0 : bar->value() + bar->pageStep());
        paint(w);
    }
}

// --- the comparisons ---------------------------------------------------------------------------

std::string sized(const char* who, int rows) { return who + bench::argSuffix(rows); }

void registerComparisons() {
    for (int rows : {kSmall, kBig}) {
        bench::compare("paint_screen" + bench::argSuffix(rows),
                       {{.name = "tavrion", .work = [rows] { paint(gridFor(rows)); }},
                        {.name = "qt_table_view", .work = [rows] { paint(keptPeer(rows).view.get()); }}},
                       {.unit = "CPU ms per screen painted"});

        // A record set assigned to the data control (as Refresh or a panel's filter does), its
        // keyset read: the grid drops the old rows, shows the new set's first screen and paints
        // it. Beside it the peer's model selecting its table again under its view, and the
        // record set's open alone, which is the data control's share.
        bench::compare("open_and_paint" + bench::argSuffix(rows),
                       {{.name = "tavrion",
                         .work =
                             [rows] {
                                 Ours& o = oursFor(rows);
                                 platform::DataGrid* g = gridFor(rows);
                                 o.data->setRecordset(platform::Recordset::open(o.rs().database(), QStringLiteral("Contatti")));
                                 paint(g);
                             }},
                        {.name = "qt_table_view",
                         .work =
                             [rows] {
                                 Peer& p = keptPeer(rows);
                                 p.model->select();
                                 paint(p.view.get());
                             }},
                        {.name = "recordset_open", .work = [rows] {
                             auto rs = platform::Recordset::open(oursFor(rows).rs().database(), QStringLiteral("Contatti"));
                             benchmark::DoNotOptimize(rs->RecordCount());
                         }}},
                       {.unit = "CPU ms per open"}, {{"tavrion", "qt_table_view"}, {"tavrion", "recordset_open"}});

        // Made, placed, bound and painted: the widgets' own making (two table views, their
        // headers, the style's polish) included; beside the peer's connection, model and view.
        bench::compare("create_open_and_paint" + bench::argSuffix(rows),
                       {{.name = "tavrion",
                         .work =
                             [rows] {
                                 static platform::DataGrid* last = nullptr;
                                 delete last;
                                 last = oursFor(rows).addGrid();
                                 paint(last);
                             },
                         .batch = 1},
                        {.name = "qt_table_view",
                         .work = [rows] { remakePeer(rows); },
                         .batch = 1}},
                       {.unit = "CPU ms per grid made"});

        // Two rows far apart in turn, so that each jump reads rows it has not read; the peer,
        // made afresh, fetches its way down to the middle row.
        bench::compare("jump_middle_and_paint" + bench::argSuffix(rows),
                       {{.name = "tavrion",
                         .work =
                             [rows] {
                                 static int k = 0;
                                 oursFor(rows).rs().setAbsolutePosition((k ^= 1) ? rows / 2 : rows / 4);
                                 paint(gridFor(rows));
                             }},
                        {.name = "qt_table_view",
                         .work =
                             [rows] {
                                 freshPeer(rows).jump(rows / 2);
                                 paint(freshPeer(rows).view.get());
                             },
                         .prepare = [rows] { remakePeer(rows); },
                         .batch = 1}},
                       {.rounds = rows == kBig ? 5 : 15, .unit = "CPU ms per jump"});
    }

    // Both sizes in one comparison, so that the grid's 1,000,000 rows are paired with its 1,000.
    std::vector<bench::Side> scroll;
    for (int rows : {kSmall, kBig}) {
        scroll.push_back({.name = sized("tavrion", rows),
                          .work =
                              [rows] {
                                  platform::DataGrid* g = gridFor(rows);
                                  scroll100(g, g->verticalBar());
                              },
                          .prepare = [rows] { gridFor(rows)->verticalBar()->setValue(0); },
                          .batch = 1});
        scroll.push_back({.name = sized("qt_table_view", rows),
                          .work = [rows] { scroll100(freshPeer(rows).view.get(), freshPeer(rows).view->verticalScrollBar()); },
                          .prepare = [rows] { remakePeer(rows); },
                          .batch = 1});
    }
    bench::compare("scroll_100_screens", std::move(scroll), {.unit = "CPU ms per 100 screens"},
                   {{sized("tavrion", kSmall), sized("qt_table_view", kSmall)},
                    {sized("tavrion", kBig), sized("qt_table_view", kBig)},
                    {sized("tavrion", kBig), sized("tavrion", kSmall)},
                    {sized("qt_table_view", kBig), sized("qt_table_view", kSmall)}});
    bench::goal("grid_scroll_1k", "scroll_100_screens", sized("tavrion", kSmall), sized("qt_table_view", kSmall), 1.0);
    bench::goal("grid_scroll_1M", "scroll_100_screens", sized("tavrion", kBig), sized("qt_table_view", kBig), 1.0);
    bench::goal("grid_scroll_1M_over_1k", "scroll_100_screens", sized("tavrion", kBig), sized("tavrion", kSmall), 1.1);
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
        Peer p(rows, gridRowHeight(rows));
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
    bench::init(&argc, argv);
    ensureTable(kSmall);
    ensureTable(kBig);
    registerComparisons();
    bench::runAll([] {
        fresh.clear();
        keptPeers.clear();
        if (bench::summaryOnly()) return;
        std::printf("\nrows a screen: ");
        for (int rows : {kSmall, kBig}) {
            const Peer p(rows, gridRowHeight(rows));
            std::printf("%d rows: the grid %d, the peer %d; ", rows, gridFor(rows)->screenRows(), rowsOnScreen(p.view.get()));
        }
        std::printf("\n\nmemory after the first screen, a jump to the middle and 100 screens of scrolling (MB)\n");
        std::printf("%-10s %14s %14s %16s %16s\n", "rows", "grid resident", "grid heap", "peer resident", "peer heap");
        for (int rows : {kSmall, kBig}) {
            const Footprint g = gridFootprint(rows);
            const Footprint p = peerFootprint(rows);
            std::printf("%-10d %14.2f %14.2f %16.2f %16.2f\n", rows, g.rss, g.heap, p.rss, p.heap);
        }
    });
    for (auto& [rows, g] : grids) delete g;
    grids.clear();
    oursFor.clear();
    benchmark::Shutdown();
    return 0;
}
