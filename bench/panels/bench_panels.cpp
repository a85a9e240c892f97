// The navigator's panels over a table of 1,000,000 records (and 10,000): see panels_bench.h.
#include "panels_bench.h"
#include "panels_table.h"

#include "common/summary.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace panels_bench {

namespace {

// Holds benchmark names rather than times: main looks the times up after the run, adding the
// suffix for rows. A target of 0 or less means none.
struct Comparison {
    std::string what, ours, base;
    int rows;
    double target;
};

std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> all;
    return all;
}

// Unlike Comparison, this carries its own measured turns, so the reporter is not consulted for it.
struct Interleaved {
    std::string what;
    int rows;
    std::vector<double> ours, base;
    double target;
};

std::vector<Interleaved>& interleavedResults() {
    static std::vector<Interleaved> all;
    return all;
}

std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> all;
    return all;
}

}  // namespace

// The argument makes the reported name end in the row count, which is why the summary looks up
// name + argSuffix(rows). The benchmark is returned so that a caller can chain further settings.
benchmark::internal::Benchmark* add(const std::string& name, Fn fn, int rows) {
    return benchmark::RegisterBenchmark(name.c_str(), fn)->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime();
}

// Both names must be as given to add, with the same rows; otherwise no time is found and the
// summary leaves the line out.
void compare(const std::string& what, const std::string& ours, const std::string& base, int rows, double target) {
    comparisons().push_back({what, ours, base, rows, target});
}

void interleaved(const std::string& what, int rows, std::vector<double> ours, std::vector<double> base, double target) {
    // A group run again (repetitions) reports its latest turns.
    for (Interleaved& r : interleavedResults())
        if (r.what == what && r.rows == rows) {
            // Replaced in place, so the group keeps its position in the printed table.
            r = {what, rows, std::move(ours), std::move(base), target};
            return;
        }
    interleavedResults().push_back({what, rows, std::move(ours), std::move(base), target});
}

void atExit(std::function<void()> release) { releases().push_back(std::move(release)); }

}  // namespace panels_bench

int main(int argc, char** argv) {
    using namespace panels_bench;
    // Must precede the QApplication, which picks its platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ensureTable(kBig);
    ensureTable(kSmall);

    registerPreviewBenchmarks();
    registerSearchBenchmarks();

    // Each run's wall-clock time per iteration, in ms.
    bench::SummaryReporter reporter(bench::SummaryReporter::Wall);
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nsummary (wall-clock ms per run)\n");
    std::printf("%-58s %10s %10s %8s %8s\n", "comparison", "ours", "base", "ratio", "target");
    for (const Comparison& c : comparisons()) {
        const std::string suffix = bench::argSuffix(c.rows);
        const double ours = reporter.time(c.ours + suffix), base = reporter.time(c.base + suffix);
        // A benchmark that did not run, for instance one left out by a filter, has time -1.
        if (ours < 0 || base < 0) continue;
        const double ratio = base > 0 ? ours / base : 0;
        char target[32] = "";
        // With ours 12 and base 10 the ratio is 1.20, and a target of 1.5 prints "< 1.5 ok".
        // Without a target the column stays blank.
        if (c.target > 0) std::snprintf(target, sizeof target, "< %.1f %s", c.target, ratio < c.target ? "ok" : "MISSED");
        std::printf("%-58s %10.2f %10.2f %8.2f %8s\n", (c.what + suffix).c_str(), ours, base, ratio, target);
    }
    if (!interleavedResults().empty()) {
        std::printf("\ninterleaved (wall-clock ms: fastest turn, median turn)\n");
        std::printf("%-58s %9s %9s %9s %9s %7s %7s %8s\n", "comparison", "ours min", "base min", "ours med", "base med", "ratio",
                    "med", "target");
        for (const Interleaved& r : interleavedResults()) {
            const double om = bench::minimum(r.ours), bm = bench::minimum(r.base), omed = bench::median(r.ours),
                         bmed = bench::median(r.base);
            // The target is judged on the fastest turns; the ratio of medians is only printed.
            // Turns of 10, 12, 15 against 8, 9, 10 give 10 / 8 = 1.25 and 12 / 9 = 1.33.
            const double ratio = bm > 0 ? om / bm : 0;
            char target[32] = "";
            if (r.target > 0) std::snprintf(target, sizeof target, "< %.1f %s", r.target, ratio < r.target ? "ok" : "MISSED");
            std::printf("%-58s %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f %8s\n", (r.what + bench::argSuffix(r.rows)).c_str(), om, bm,
                        omed, bmed, ratio, bmed > 0 ? omed / bmed : 0, target);
        }
    }
    // Runs in the order of the atExit calls, while app still exists, since widgets must be
    // destroyed before the QApplication.
    for (auto& release : releases()) release();
    benchmark::Shutdown();
    return 0;
}
