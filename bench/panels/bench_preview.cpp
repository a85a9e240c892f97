// The print preview as the print panel opens it: the report control's member 67 := 2, its data
// control pointed at "select * from [Contatti]" and rebuilt, member 17 := 1, until the preview
// window and its first page are drawn. Beside it: the record set's open alone (the target is
// under twice that), the report's own share, raw SQLite running the same query and listing
// every row (the floor of a report that reads its records), and raw SQLite reading only the
// count and the first page. Then the cost of a page anywhere in the report, and of writing PDF.
// The sides of each comparison are measured in turn, in an order drawn at random each round.
#include "panels_bench.h"
#include "panels_table.h"

#include "common/kept.h"
#include "common/paired.h"

#include "platform/data/data_control.h"
#include "platform/host/dispatch.h"
#include "platform/host/form.h"
#include "platform/report/report_control.h"
#include "platform/report/report_preview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <random>
#include <sqlite3.h>

namespace panels_bench {

namespace {

const QString kQuery = QStringLiteral("select * from [Contatti]");

// What a navigator holds for its print panel: its own data control and the report control.
struct PrintPanel {
    explicit PrintPanel(int rows) {
        form.setDirectory(QDir::tempPath());
        dbcr = form.add<platform::Data>(QStringLiteral("DBCR"));
        dbcr->setDatabaseName(QFileInfo(tablePath(rows)).fileName());
        cr = form.add<platform::Report>(QStringLiteral("CR"));
        cr->setDataSource(dbcr);
    }
    void rebuild() {
        dbcr->setRecordSource(kQuery);
        dbcr->Refresh();
    }
    // Shows the report of what DBCR holds now; returns once the window and its pages in view
    // have been drawn.
    void show() {
        platform::setPropertyById(cr, 17, QVariant::fromValue<short>(1));
        benchmark::DoNotOptimize(cr->preview()->grab());
    }
    void close() {
        if (cr->preview()) cr->preview()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    platform::Form form;
    platform::Data* dbcr = nullptr;
    platform::Report* cr = nullptr;
};

bench::KeptBySize<PrintPanel> panel;

// The floor: the same query, every row read and its values taken as text.
void rawList(int rows) {
    const QByteArray path = tablePath(rows).toUtf8();
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from [Contatti]", -1, &st, nullptr);
        qint64 read = 0, bytes = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++read;
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                bytes += sqlite3_column_bytes(st, c);
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
        benchmark::DoNotOptimize(read);
    }
}

// The least any first page needs: how many rows there are, and the first page's rows.
void rawFirstPage(int rows) {
    const QByteArray path = tablePath(rows).toUtf8();
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select count(*) from (select * from [Contatti])", -1, &st, nullptr);
        sqlite3_step(st);
        benchmark::DoNotOptimize(sqlite3_column_int64(st, 0));
        sqlite3_finalize(st);
        sqlite3_prepare_v2(db, "select * from [Contatti] limit 60", -1, &st, nullptr);
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < columns; ++c) benchmark::DoNotOptimize(sqlite3_column_text(st, c));
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
}

}  // namespace

void registerPreviewBenchmarks() {
    platform::registerDataClasses();
    platform::registerReportClasses();
    for (int rows : {kSmall, kBig}) {
        const int rounds = rows == kBig ? 7 : 15;
        const std::string n = bench::argSuffix(rows);
        // The first page as the print panel asks for it, beside the record set's open alone (the
        // target is under twice that) and raw SQLite listing every row.
        bench::compare("preview_first_page" + n,
                       {{.name = "tavrion_first_page",
                         .work =
                             [rows] {
                                 PrintPanel& p = panel(rows);
                                 platform::setPropertyById(p.cr, 67, 2);
                                 p.rebuild();
                                 p.show();
                             },
                         .prepare = [rows] { panel(rows).close(); },
                         .batch = 1},
                        {.name = "tavrion_recordset_open", .work = [rows] {
                             PrintPanel& p = panel(rows);
                             p.rebuild();
                             benchmark::DoNotOptimize(p.dbcr->recordset()->RecordCount());
                         }, .batch = 1},
                        {.name = "raw_sqlite_list", .work = [rows] { rawList(rows); }, .batch = 1}},
                       {.rounds = rounds, .unit = "CPU ms per first page"});
        // The report's own share, its set already open, beside raw SQLite reading only the count
        // and the first page.
        bench::compare("report_only" + n,
                       {{.name = "tavrion_report_only",
                         .work = [rows] { panel(rows).show(); },
                         .prepare =
                             [rows] {
                                 PrintPanel& p = panel(rows);
                                 p.close();
                                 p.rebuild();
                             },
                         .batch = 1},
                        {.name = "raw_sqlite_first_page", .work = [rows] { rawFirstPage(rows); }}},
                       {.rounds = rounds, .unit = "CPU ms per first page"});
        // Twenty pages drawn at places chosen at random, each one not drawn before; a hundred
        // pages of PDF, the export then stopped, which leaves no file.
        const auto opened = [rows] {
            PrintPanel& p = panel(rows);
            if (!p.cr->preview()) {
                p.rebuild();
                p.show();
            }
        };
        bench::compare("pages_anywhere" + n,
                       {{.name = "tavrion_20_pages",
                         .work =
                             [rows] {
                                 static std::mt19937 rng(11);
                                 platform::ReportPreview* w = panel(rows).cr->preview();
                                 for (int i = 0; i < 20; ++i) {
                                     w->goToPage(int(rng() % unsigned(w->pageCount())));
                                     benchmark::DoNotOptimize(w->view()->grab());
                                 }
                             },
                         .prepare = opened}},
                       {.rounds = rounds, .unit = "CPU ms per 20 pages"});
        bench::compare("pdf" + n,
                       {{.name = "tavrion_100_pages",
                         .work =
                             [rows] {
                                 const QString out = QDir::temp().filePath(QStringLiteral("tavrion_bench_panels.pdf"));
                                 const bool done = panel(rows).cr->preview()->document().exportPdf(out, [](int page, int) { return page < 100; });
                                 benchmark::DoNotOptimize(done);
                             },
                         .prepare = opened,
                         .batch = 1}},
                       {.rounds = 3, .unit = "CPU ms per 100 pages of PDF"});
    }
    atExit([] { panel.clear(); });
}

}  // namespace panels_bench
