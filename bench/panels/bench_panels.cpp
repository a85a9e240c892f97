// The navigator's panels over a table of 1,000,000 records (and 10,000): see panels_bench.h.
#include "panels_bench.h"
#include "panels_table.h"

#include "common/paired.h"

#include <QApplication>
#include <vector>

namespace panels_bench {

namespace {

// A function-local static is built on first use, so the list exists whenever atExit is first
// called.
std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> all;
    return all;
}

}  // namespace

void atExit(std::function<void()> release) { releases().push_back(std::move(release)); }

}  // namespace panels_bench

int main(int argc, char** argv) {
    using namespace panels_bench;
    // Qt reads this while QApplication is constructed, so it must be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::init(&argc, argv);
    ensureTable(kBig);
    ensureTable(kSmall);

    registerPreviewBenchmarks();
    registerSearchBenchmarks();
    bench::runAll();
    // Runs in registration order while app is alive: the kept forms are widgets and must be
    // destroyed before it.
    for (auto& release : releases()) release();
    benchmark::Shutdown();
    return 0;
}
