// Opening a form file of many controls: labels, or flat buttons, from 1,000 to 100,000 of them.
// One open is timed from reading the file to the form shown and painted once (the wall clock,
// since the open is one piece of work on one thread); closing it is not timed. The summary gives
// the time per control of each size and that time as a multiple of the one at 1,000 controls:
// loading must stay linear in the controls, so the multiple stays near 1.
#include "button/ax_button.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/widgets.h"

#include "common/summary.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int kSizes[] = {1000, 2000, 8000, 16000, 100000};

struct Kind {
    const char* name;
    const char* className;
    const char* extra;   // what each control adds to its place and caption
};
constexpr Kind kKinds[] = {
    {"labels", "Label", ""},
    {"axbuttons", "Tavrion.axButton", "Style = \"Standard Button\"\n"},
};

// The form file of `count` controls of one kind, written once into the temporary directory: a
// grid of small controls side by side, each with a caption of its own, as a generated form would
// place them; the window shows the first rows.
QString formFile(const Kind& kind, int count) {
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("tavrion_bench_form_%1_%2.form").arg(QLatin1String(kind.name)).arg(count));
    if (QFile::exists(path)) return path;
    QByteArray text = "[form]\nName = \"frmMany\"\nCaption = \"Many\"\nWidth = 12000\nHeight = 9000\n";
    constexpr int perRow = 100;
    for (int i = 0; i < count; ++i) {
        text += "\n[[control]]\nClass = \"";
        text += kind.className;
        text += "\"\nName = \"c" + QByteArray::number(i) + "\"\n";
        text += "Left = " + QByteArray::number(120 + (i % perRow) * 300) + "\n";
        text += "Top = " + QByteArray::number(120 + (i / perRow) * 255) + "\n";
        text += "Width = 285\nHeight = 240\n";
        text += "Caption = \"&" + QByteArray::number(i) + "\"\n";
        text += kind.extra;
    }
    QFile f(path + QStringLiteral(".part"));
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return {};
    }
    f.close();
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".part"), path);
    return path;
}

void open(benchmark::State& state, const Kind& kind) {
    const int count = int(state.range(0));
    const QString path = formFile(kind, count);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<platform::Form> form;
        try {
            form = platform::loadForm(path);
        } catch (const platform::Error& e) {
            state.SkipWithError(qPrintable(e.description()));
            return;
        }
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) state.SkipWithError("the form was not shown");
        QApplication::processEvents();
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (form->controls().Count() != count) state.SkipWithError("controls missing");
        form.reset();
        QApplication::processEvents();
    }
    state.counters["controls"] = count;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    platform::registerWidgetClasses();
    button::registerButtonClasses();
    platform::testing::MessageBoxGuard boxes;   // a message box would wait for a person

    for (const Kind& kind : kKinds)
        for (int count : kSizes) {
            auto* b = benchmark::RegisterBenchmark((std::string("open/") + kind.name).c_str(), [&kind](benchmark::State& s) { open(s, kind); });
            b->Arg(count)->Unit(benchmark::kMillisecond)->UseManualTime();
            // Small forms repeat enough to be steady; the largest opens a few times.
            if (count >= 16000) b->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
            else b->Repetitions(5)->ReportAggregatesOnly(true);
        }

    bench::SummaryReporter reporter(bench::SummaryReporter::Wall);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nsummary (wall ms to open, median of the repetitions; µs per control; that per-control time\n"
                "as a multiple of the one at 1,000 controls of the same kind, which must stay under 3)\n");
    std::printf("%-12s %8s %12s %14s %10s\n", "kind", "controls", "open ms", "µs/control", "× 1,000's");
    for (const Kind& kind : kKinds) {
        const double base = reporter.time(std::string("open/") + kind.name + bench::argSuffix(1000));
        for (int count : kSizes) {
            const double t = reporter.time(std::string("open/") + kind.name + bench::argSuffix(count));
            if (t < 0) continue;
            const double perControl = t * 1000 / count;   // ms to µs, by the controls
            const double ratio = base > 0 ? perControl / base : 0;   // base: ms for 1,000, µs for one
            std::printf("%-12s %8d %12.1f %14.2f %10.2f\n", kind.name, count, t, perControl, ratio);
        }
    }
    benchmark::Shutdown();
    return 0;
}
