// Opening a form file of many controls: labels, or flat buttons, from 1,000 to 100,000 of them.
// A sample is the CPU time of one open per control, from reading the file to the form shown and
// painted once; closing it is not timed. The sizes of a kind are measured in turn, in an order
// drawn at random each round (common/paired.h), three rounds since the largest forms take
// seconds to open and close; the goals hold the time per control of the largest form against
// the one of 1,000: opening stays linear in the controls.
#include "button/ax_button.h"
#include "platform/host/form.h"
#include "platform/host/form_file.h"
#include "platform/host/test_services.h"
#include "platform/widgets/widgets.h"

#include "common/paired.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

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
    const QString part = path + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.flush()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(part));
        std::exit(1);
    }
    f.close();
    if (!QFile::rename(part, path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::exit(1);
    }
    return path;
}

// µs of CPU per control to open the form and show it painted, the mean of `opens` opens (small
// forms open several times, so that a sample is not a few milliseconds).
double openPerControl(const QString& path, int count) {
    const int opens = std::max(1, 20000 / count);
    double cpu = 0;
    for (int i = 0; i < opens; ++i) {
        const double t0 = bench::threadCpuMs();
        std::unique_ptr<platform::Form> form;
        try {
            form = platform::loadForm(path);
        } catch (const platform::Error& e) {
            std::fprintf(stderr, "%s\n", qPrintable(e.description()));
            std::exit(1);
        }
        form->show();
        if (!QTest::qWaitForWindowExposed(form.get())) {
            std::fprintf(stderr, "the form was not shown\n");
            std::exit(1);
        }
        QApplication::processEvents();
        cpu += bench::threadCpuMs() - t0;
        if (form->controls().Count() != count) {
            std::fprintf(stderr, "%s: %d controls of %d\n", qPrintable(path), form->controls().Count(), count);
            std::exit(1);
        }
        form.reset();
        QApplication::processEvents();
    }
    return cpu * 1000 / opens / count;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(&argc, argv);
    platform::registerWidgetClasses();
    button::registerButtonClasses();
    platform::testing::MessageBoxGuard boxes;   // a message box would wait for a person

    for (const Kind& kind : kKinds) {
        std::vector<bench::Side> sides;
        std::vector<std::pair<std::string, std::string>> ratios;
        for (int count : kSizes) {
            const QString path = formFile(kind, count);
            sides.push_back({.name = std::to_string(count), .sample = [path, count] { return openPerControl(path, count); }});
            if (count != kSizes[0]) ratios.emplace_back(std::to_string(count), std::to_string(kSizes[0]));
        }
        const std::string comparison = std::string("open_") + kind.name;
        bench::compare(comparison, std::move(sides),
                       {.rounds = 3, .unit = "CPU µs per control, from reading the form file to the form shown and painted"},
                       std::move(ratios));
        bench::goal(comparison + "_100000_per_control", comparison, "100000", "1000", 3.0);
    }
    bench::runAll();
    benchmark::Shutdown();
    return 0;
}
