// The navigator's panels over a table of 1,000,000 records (and 10,000): see panels_bench.h.
#include "panels_bench.h"
#include "panels_table.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace panels_bench {

namespace {

struct Comparison {
    std::string what, ours, base;
    int rows;
    double target;
};

std::vector<Comparison>& comparisons() {
    static std::vector<Comparison> all;
    return all;
}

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

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> all;
    return all;
}

// Keeps each run's wall-clock time per iteration for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration) {
                std::string name = r.benchmark_name();
                for (const char* tail : {"/iterations:", "/real_time"})
                    if (const auto i = name.find(tail); i != std::string::npos) name.erase(i);
                times[name] = r.GetAdjustedRealTime();
            }
    }
    std::map<std::string, double> times;   // in the run's time unit (ms)
};

}  // namespace

benchmark::internal::Benchmark* add(const std::string& name, Fn fn, int rows) {
    return benchmark::RegisterBenchmark(name.c_str(), fn)->Arg(rows)->Unit(benchmark::kMillisecond)->UseRealTime();
}

void compare(const std::string& what, const std::string& ours, const std::string& base, int rows, double target) {
    comparisons().push_back({what, ours, base, rows, target});
}

void interleaved(const std::string& what, int rows, std::vector<double> ours, std::vector<double> base, double target) {
    // A group run again (repetitions) reports its latest turns.
    for (Interleaved& r : interleavedResults())
        if (r.what == what && r.rows == rows) {
            r = {what, rows, std::move(ours), std::move(base), target};
            return;
        }
    interleavedResults().push_back({what, rows, std::move(ours), std::move(base), target});
}

void atExit(std::function<void()> release) { releases().push_back(std::move(release)); }

}  // namespace panels_bench

int main(int argc, char** argv) {
    using namespace panels_bench;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    ensureTable(kBig);
    ensureTable(kSmall);

    registerPreviewBenchmarks();
    registerSearchBenchmarks();

    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    std::printf("\nsummary (wall-clock ms per run)\n");
    std::printf("%-58s %10s %10s %8s %8s\n", "comparison", "ours", "base", "ratio", "target");
    for (const Comparison& c : comparisons()) {
        const std::string suffix = "/" + std::to_string(c.rows);
        const auto ours = reporter.times.find(c.ours + suffix), base = reporter.times.find(c.base + suffix);
        if (ours == reporter.times.end() || base == reporter.times.end()) continue;
        const double ratio = base->second > 0 ? ours->second / base->second : 0;
        char target[32] = "";
        if (c.target > 0) std::snprintf(target, sizeof target, "< %.1f %s", c.target, ratio < c.target ? "ok" : "MISSED");
        std::printf("%-58s %10.2f %10.2f %8.2f %8s\n", (c.what + suffix).c_str(), ours->second, base->second, ratio, target);
    }
    if (!interleavedResults().empty()) {
        std::printf("\ninterleaved (wall-clock ms: fastest turn, median turn)\n");
        std::printf("%-58s %9s %9s %9s %9s %7s %7s %8s\n", "comparison", "ours min", "base min", "ours med", "base med", "ratio",
                    "med", "target");
        for (const Interleaved& r : interleavedResults()) {
            const double om = minimum(r.ours), bm = minimum(r.base), omed = median(r.ours), bmed = median(r.base);
            const double ratio = bm > 0 ? om / bm : 0;
            char target[32] = "";
            if (r.target > 0) std::snprintf(target, sizeof target, "< %.1f %s", r.target, ratio < r.target ? "ok" : "MISSED");
            std::printf("%-58s %9.2f %9.2f %9.2f %9.2f %7.2f %7.2f %8s\n", (r.what + "/" + std::to_string(r.rows)).c_str(), om, bm,
                        omed, bmed, ratio, bmed > 0 ? omed / bmed : 0, target);
        }
    }
    for (auto& release : releases()) release();
    benchmark::Shutdown();
    return 0;
}
