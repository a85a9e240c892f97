// The navigator's toolbar over tables of 1,000 and 1,000,000 rows, beside the data control's own
// arrows doing the same moves. A toolbar click is timed from the button's Click, as the
// container delivers it, through to the status line and three bound text boxes showing the new
// record; the arrow is timed from its click to the same boxes. A summary of the ratios follows.
#include "navigator/navrel.h"

#include "button/ax_button.h"
#include "platform/data/data_control.h"
#include "platform/host/form.h"
#include "platform/host/test_services.h"
#include "platform/widgets/label.h"
#include "platform/widgets/text_box.h"
#include "platform/widgets/widgets.h"

#include "common/generated_file.h"
#include "common/kept.h"
#include "common/summary.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

namespace {

constexpr int kSmall = 1000;
constexpr int kBig = 1000000;

QString tablePath(int rows) { return bench::generatedPath(QStringLiteral("navigator"), rows); }

// Contacts whose surname is required, their names drawn from ten syllables.
void ensureTable(int rows) {
    bench::ensure({
        .path = tablePath(rows),
        .schema = "CREATE TABLE Contatti (ID INTEGER PRIMARY KEY, Nome TEXT, Cognome TEXT NOT NULL, Citta TEXT);",
        .countSql = "SELECT count(*) FROM Contatti",
        .count = rows,
        .fill =
            [rows](sqlite3* db) {
                bench::Insert ins(db, "INSERT INTO Contatti (Nome, Cognome, Citta) VALUES (?, ?, ?)");
                std::mt19937 rng(1972);
                for (int i = 0; i < rows; ++i) {
                    const bench::Person p = bench::person(rng, {.alphabet = 10});
                    ins.text(1, p.nome.toUtf8());
                    ins.text(2, p.cognome.toUtf8());
                    ins.text(3, p.citta.toUtf8());
                    ins.row();
                }
            },
    });
}

// A shown form: the data control, three bound text boxes and the navigator driving it.
struct Setup {
    explicit Setup(int rows) {
        form.setDirectory(QDir::tempPath());
        form.resize(600, 400);
        data = form.add<platform::Data>(QStringLiteral("Data1"));
        data->move(120, 1500, 5000, 345);
        data->setDatabaseName(QFileInfo(tablePath(rows)).fileName());
        data->setRecordSource(QStringLiteral("Contatti"));
        int top = 120;
        for (const char* f : {"Nome", "Cognome", "Citta"}) {
            auto* t = form.add<platform::TextBox>(QStringLiteral("txt") + QLatin1String(f));
            t->move(120, top, 3000, 345);
            t->setDataSource(QStringLiteral("Data1"));
            t->setDataField(QLatin1String(f));
            boxes.push_back(t);
            top += 420;
        }
        nav = form.add<navigator::Navrel>(QStringLiteral("Navrel1"));
        nav->restore(nullptr);
        nav->setNomeDB(QStringLiteral("Data1"));
        nav->move(60, 2100, 0, 0);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form)) std::fprintf(stderr, "the form was not shown\n");
    }
    void click(int index) { emit nav->sdButton1(index)->Click(); }
    void arrow(platform::Data::Arrow a) { data->arrow(a)->click(); }
    int position() const { return data->recordset()->AbsolutePosition(); }
    void goTo(int p) { data->recordset()->setAbsolutePosition(p); }

    platform::Form form;
    platform::Data* data = nullptr;
    navigator::Navrel* nav = nullptr;
    std::vector<platform::TextBox*> boxes;
};

bench::KeptBySize<Setup> setup;

// Each next stays inside the set: back to the start, untimed, before it reaches the end.
template <class Step>
void nextLoop(benchmark::State& state, Setup& s, Step step) {
    const int rows = int(state.range(0));
    s.goTo(0);
    for (auto _ : state) {
        if (s.position() >= rows - 2) {
            state.PauseTiming();
            s.goTo(0);
            state.ResumeTiming();
        }
        step();
        benchmark::DoNotOptimize(s.boxes[1]->Text().size());
    }
}

void navrelNext(benchmark::State& state) {
    Setup& s = setup(int(state.range(0)));
    nextLoop(state, s, [&] { s.click(2); });
    if (s.nav->Label1()->Caption() != QStringLiteral("Voce n° %1").arg(s.position() + 1)) state.SkipWithError("wrong status");
}

void arrowNext(benchmark::State& state) {
    Setup& s = setup(int(state.range(0)));
    nextLoop(state, s, [&] { s.arrow(platform::Data::Next); });
}

// The same next through the real mouse: the button's press and release, and their redraws.
void navrelNextByMouse(benchmark::State& state) {
    Setup& s = setup(int(state.range(0)));
    button::axButton* b = s.nav->sdButton1(2);
    const QPoint centre = b->rect().center();
    nextLoop(state, s, [&] { QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, centre); });
}

// First, then last: two moves across the whole set an iteration.
void navrelFirstLast(benchmark::State& state) {
    Setup& s = setup(int(state.range(0)));
    for (auto _ : state) {
        s.click(0);
        s.click(3);
        benchmark::DoNotOptimize(s.boxes[1]->Text().size());
    }
}

void arrowFirstLast(benchmark::State& state) {
    Setup& s = setup(int(state.range(0)));
    for (auto _ : state) {
        s.arrow(platform::Data::First);
        s.arrow(platform::Data::Last);
        benchmark::DoNotOptimize(s.boxes[1]->Text().size());
    }
}

// Modifica, a changed surname, Salva: one record written in its own transaction.
void navrelModifySave(benchmark::State& state) {
    Setup& s = setup(int(state.range(0)));
    s.goTo(int(state.range(0)) / 2);
    int n = 0;
    for (auto _ : state) {
        s.click(8);
        s.boxes[1]->setText((n++ & 1) ? QStringLiteral("Rossi") : QStringLiteral("Bianchi"));
        s.click(9);
    }
    if (s.data->recordset()->EditMode() != 0) state.SkipWithError("the edit was not saved");
}

// The data control saving the same change: the edit begun and the bound boxes saved.
void dataEditSave(benchmark::State& state) {
    Setup& s = setup(int(state.range(0)));
    s.goTo(int(state.range(0)) / 2);
    int n = 0;
    for (auto _ : state) {
        s.data->recordset()->Edit();
        s.boxes[1]->setText((n++ & 1) ? QStringLiteral("Rossi") : QStringLiteral("Bianchi"));
        s.data->SaveBoundRecord();
    }
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    platform::registerWidgetClasses();
    platform::registerDataClasses();
    navigator::registerNavigatorClasses();
    // Beeps at the ends of the set and message boxes would reach the desktop otherwise.
    platform::testing::BeepGuard beeps;
    platform::testing::MessageBoxGuard boxes;
    ensureTable(kSmall);
    ensureTable(kBig);

    struct Pair { const char* name; void (*navrel)(benchmark::State&); void (*peer)(benchmark::State&); };
    const Pair pairs[] = {
        {"next", navrelNext, arrowNext},
        {"first_then_last", navrelFirstLast, arrowFirstLast},
        {"modify_then_save", navrelModifySave, dataEditSave},
    };
    for (const Pair& p : pairs)
        for (int rows : {kSmall, kBig}) {
            for (auto [who, f] : {std::pair{"/navrel", p.navrel}, std::pair{"/data_arrow", p.peer}})
                benchmark::RegisterBenchmark((std::string(p.name) + who).c_str(), f)
                    ->Arg(rows)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
        }
    for (int rows : {kSmall, kBig})
        benchmark::RegisterBenchmark("next/navrel_by_mouse", navrelNextByMouse)->Arg(rows)->Unit(benchmark::kMicrosecond);

    // The median of each benchmark's repetitions, for the summary: the machine is shared, and one
    // run alone can be off by a third.
    bench::SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nsummary (CPU µs per iteration, median of 5; the navigator's click against the data control's own)\n");
    std::printf("%-22s %10s %12s %12s\n", "operation", "navrel", "data arrow", "navrel/data");
    for (const Pair& p : pairs)
        for (int rows : {kSmall, kBig}) {
            const std::string suffix = bench::argSuffix(rows);
            const auto find = [&](const char* who) { return reporter.time(std::string(p.name) + "/" + who + suffix); };
            const double n = find("navrel"), d = find("data_arrow");
            if (n < 0 && d < 0) continue;
            std::printf("%-22s %10.2f %12.2f %12.2f\n", (p.name + suffix).c_str(), n, d, d > 0 ? n / d : 0.0);
        }
    setup.clear();
    benchmark::Shutdown();
    return 0;
}
