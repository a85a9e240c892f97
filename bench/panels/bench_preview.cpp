// The print preview as the print panel opens it: the report control's member 67 := 2, its data
// control pointed at "select * from [Contatti]" and rebuilt, member 17 := 1, until the preview
// window and its first page are drawn. Beside it: the record set's open alone (the target is
// under twice that), the report's own share, raw SQLite running the same query and listing
// every row (the floor of a report that reads its records), and raw SQLite reading only the
// count and the first page. Then the cost of a page anywhere in the report, and of writing PDF.
#include "panels_bench.h"
#include "panels_table.h"

#include "common/kept.h"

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

void firstPage(benchmark::State& s) {
    PrintPanel& p = panel(int(s.range(0)));
    for (auto _ : s) {
        platform::setPropertyById(p.cr, 67, 2);
        p.rebuild();
        p.show();
        s.PauseTiming();
        p.close();
        s.ResumeTiming();
    }
}

void recordsetOpen(benchmark::State& s) {
    PrintPanel& p = panel(int(s.range(0)));
    for (auto _ : s) {
        p.rebuild();
        benchmark::DoNotOptimize(p.dbcr->recordset()->RecordCount());
    }
}

void reportOnly(benchmark::State& s) {
    PrintPanel& p = panel(int(s.range(0)));
    p.rebuild();
    for (auto _ : s) {
        p.show();
        s.PauseTiming();
        p.close();
        s.ResumeTiming();
    }
}

// The floor: the same query, every row read and its values taken as text.
void rawList(benchmark::State& s) {
    const QByteArray path = tablePath(int(s.range(0))).toUtf8();
    for (auto _ : s) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "select * from [Contatti]", -1, &st, nullptr);
        qint64 rows = 0, bytes = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < columns; ++c) {
                benchmark::DoNotOptimize(sqlite3_column_text(st, c));
                bytes += sqlite3_column_bytes(st, c);
            }
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(bytes);
        s.counters["rows"] = double(rows);
    }
}

// The least any first page needs: how many rows there are, and the first page's rows.
void rawFirstPage(benchmark::State& s) {
    const QByteArray path = tablePath(int(s.range(0))).toUtf8();
    for (auto _ : s) {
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

// Twenty pages drawn at places chosen at random, each one not drawn before.
void pagesAnywhere(benchmark::State& s) {
    PrintPanel& p = panel(int(s.range(0)));
    p.rebuild();
    p.show();
    platform::ReportPreview* w = p.cr->preview();
    std::mt19937 rng(11);
    for (auto _ : s)
        for (int i = 0; i < 20; ++i) {
            w->goToPage(int(rng() % unsigned(w->pageCount())));
            benchmark::DoNotOptimize(w->view()->grab());
        }
    s.counters["pages"] = w->pageCount();
    p.close();
}

// A hundred pages of PDF; the export is then stopped, which leaves no file.
void pdfPages(benchmark::State& s) {
    PrintPanel& p = panel(int(s.range(0)));
    p.rebuild();
    p.show();
    const QString out = QDir::temp().filePath(QStringLiteral("tavrion_bench_panels.pdf"));
    for (auto _ : s) {
        const bool done = p.cr->preview()->document().exportPdf(out, [](int page, int) { return page < 100; });
        benchmark::DoNotOptimize(done);
    }
    p.close();
}

}  // namespace

void registerPreviewBenchmarks() {
    platform::registerDataClasses();
    platform::registerReportClasses();
    for (int rows : {kSmall, kBig}) {
        const int heavy = rows == kBig ? 5 : 20;
        add("preview/tavrion_first_page", firstPage, rows)->Iterations(heavy);
        add("preview/tavrion_recordset_open", recordsetOpen, rows)->Iterations(heavy);
        add("preview/tavrion_report_only", reportOnly, rows)->Iterations(20);
        add("preview/raw_sqlite_list", rawList, rows)->Iterations(heavy);
        add("preview/raw_sqlite_first_page", rawFirstPage, rows);
        add("preview/tavrion_20_pages_anywhere", pagesAnywhere, rows);
        add("pdf/tavrion_100_pages", pdfPages, rows)->Iterations(3);
        // The target is the big table's: on a small one the window's own few milliseconds show.
        compare("preview first page / record set open", "preview/tavrion_first_page", "preview/tavrion_recordset_open", rows,
                rows == kBig ? 2.0 : 0);
        compare("preview first page / raw query and listing", "preview/tavrion_first_page", "preview/raw_sqlite_list", rows);
        compare("report's own share / raw count and first page", "preview/tavrion_report_only", "preview/raw_sqlite_first_page", rows);
    }
    atExit([] { panel.clear(); });
}

}  // namespace panels_bench
