/*
 * Runs registered comparisons as Google Benchmarks and prints their statistics, paired ratios and
 * goal lines. compare() and goal() append to two lists that live as long as the program; runAll
 * runs the benchmarks, which fill each comparison's samples, and then reads those samples back to
 * pair them by round. init has to come before the compare() calls, because --rounds takes effect
 * when a comparison is registered.
 */
#include "common/paired.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <random>

namespace bench {

namespace {

double nowMs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Comparison {
    std::string name;
    std::vector<Side> sides;
    Options options;
    std::vector<std::pair<std::string, std::string>> ratios;
    // The outer index is that of `sides`, and index r holds round r for every side; pairing relies
    // on both.
    std::vector<std::vector<double>> samples;   // by side, one a round
};

struct Goal {
    std::string name;
    std::string comparison, over, under;
    // Set only for goals measured otherwise, whose three names above are then empty. It is called
    // when the goals are printed, not at registration.
    std::function<std::vector<double>()> ratios;
    double limit;
};

// Held by pointer so that a Comparison keeps its address when the list grows: the registered
// benchmarks capture that address.
std::vector<std::unique_ptr<Comparison>>& comparisons() {
    static std::vector<std::unique_ptr<Comparison>> all;
    return all;
}

std::vector<Goal>& goals() {
    static std::vector<Goal> all;
    return all;
}

bool summary = false;
int roundsGiven = 0;

Comparison* find(const std::string& name) {
    for (auto& c : comparisons())
        if (c->name == name) return c.get();
    return nullptr;
}

int sideIndex(const Comparison& c, const std::string& side) {
    for (size_t i = 0; i < c.sides.size(); ++i)
        if (c.sides[i].name == side) return int(i);
    return -1;
}

// Ratios of the samples of one round: over / under.
std::vector<double> paired(const Comparison& c, const std::string& over, const std::string& under) {
    const int a = sideIndex(c, over), b = sideIndex(c, under);
    std::vector<double> out;
    if (a < 0 || b < 0) return out;
    // A round whose `under` sample is not above 0 is left out, so there may be fewer ratios than
    // rounds: over {6, 8} and under {3, 0} give {2}. An unknown side gives no ratios.
    const size_t n = std::min(c.samples[size_t(a)].size(), c.samples[size_t(b)].size());
    for (size_t r = 0; r < n; ++r)
        if (c.samples[size_t(b)][r] > 0) out.push_back(c.samples[size_t(a)][r] / c.samples[size_t(b)][r]);
    return out;
}

// One sample of a side: its own measure, or the mean time of a batch of its work.
double takeSample(Side& s, bool wall) {
    if (s.prepare) s.prepare();
    if (s.sample) return s.sample();
    // The thread's CPU clock leaves out time spent waiting or descheduled, so work that finishes
    // elsewhere needs the wall clock.
    const clockid_t clock = wall ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID;
    const int n = std::max(1, s.batch);
    const double t0 = nowMs(clock);
    for (int i = 0; i < n; ++i) s.work();
    return (nowMs(clock) - t0) / n;
}

void runComparison(benchmark::State& state, Comparison& c) {
    // Google Benchmark may call this again for repetitions; the samples of the last call are the
    // ones that stay.
    for (auto& v : c.samples) v.clear();
    // A first sample of each side, not kept: what is made on first use is made now, and a side
    // without a batch gets one of about 20 ms.
    for (Side& s : c.sides) {
        const int given = s.batch;
        if (given == 0) s.batch = 1;
        const double t = takeSample(s, c.options.wallClock);
        // A first run of 0.3 ms gives ceil(66.7) = 67 runs a sample, and one of 50 ms gives 1. The
        // floor of 1e-6 keeps a reading of 0 from dividing by zero; maxBatch then caps the result.
        // The batch is stored in the side, so a repeated call keeps it.
        if (given == 0 && !s.sample) s.batch = std::clamp(int(std::ceil(20.0 / std::max(t, 1e-6))), 1, s.maxBatch);
    }
    std::mt19937 rng(std::random_device{}());
    std::vector<size_t> order(c.sides.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    for (auto _ : state) {
        std::shuffle(order.begin(), order.end(), rng);
        // Stored under the side's own index, not its place in the draw, so rounds stay aligned
        // however they are shuffled.
        for (size_t i : order) c.samples[i].push_back(takeSample(c.sides[i], c.options.wallClock));
        // Manual time is in seconds, samples in milliseconds. It reads sides[0], so a comparison
        // needs at least one side.
        state.SetIterationTime(c.samples[0].back() / 1e3);
    }
    for (size_t i = 0; i < c.sides.size(); ++i) {
        state.counters[c.sides[i].name + "_min"] = minimum(c.samples[i]);
        state.counters[c.sides[i].name + "_median"] = median(c.samples[i]);
    }
}

// Prints nothing: --summary shows only the goal lines.
class Silent : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

// Makes a name match literally inside the filter's regular expression: "a.b" becomes "a\.b".
std::string escaped(const std::string& name) {
    std::string out;
    for (char ch : name) {
        if (std::strchr(".^$|()[]{}*+?\\", ch)) out += '\\';
        out += ch;
    }
    return out;
}

void printComparisons() {
    for (const auto& c : comparisons()) {
        // A comparison that the filter left out has no samples and is skipped.
        if (c->samples.empty() || c->samples[0].empty()) continue;
        std::printf("\n%s  (%s; %zu rounds, the sides in an order drawn at random each round)\n", c->name.c_str(),
                    c->options.unit, c->samples[0].size());
        std::printf("  %-64s %12s %12s\n", "", "min", "median");
        for (size_t i = 0; i < c->sides.size(); ++i)
            std::printf("  %-64s %12.5g %12.5g\n", c->sides[i].name.c_str(), minimum(c->samples[i]), median(c->samples[i]));
        // Without named ratios the first side is set over each other one: sides A, B, C give A / B
        // and A / C.
        auto ratios = c->ratios;
        if (ratios.empty())
            for (size_t i = 1; i < c->sides.size(); ++i) ratios.emplace_back(c->sides[0].name, c->sides[i].name);
        for (const auto& [over, under] : ratios) {
            const std::vector<double> r = paired(*c, over, under);
            const std::string label = over + " / " + under;
            // These are the minimum and median of the per-round ratios, which can differ from the
            // ratio of the two minima or medians printed above.
            std::printf("  %-64s %12.3f %12.3f  (paired by round)\n", label.c_str(), minimum(r), median(r));
        }
    }
}

}  // namespace

double threadCpuMs() { return nowMs(CLOCK_THREAD_CPUTIME_ID); }
double wallMs() { return nowMs(CLOCK_MONOTONIC); }

benchmark::internal::Benchmark* compare(const std::string& name, std::vector<Side> sides, Options options,
                                        std::vector<std::pair<std::string, std::string>> ratios) {
    auto c = std::make_unique<Comparison>();
    c->name = name;
    // Sized before the move below, which takes the contents of `sides`.
    c->samples.resize(sides.size());
    c->sides = std::move(sides);
    c->options = options;
    c->ratios = std::move(ratios);
    Comparison* raw = c.get();
    comparisons().push_back(std::move(c));
    return benchmark::RegisterBenchmark(name.c_str(), [raw](benchmark::State& s) { runComparison(s, *raw); })
        ->Iterations(roundsFor(options.rounds))
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

void goal(const std::string& name, const std::string& comparison, const std::string& over, const std::string& under,
          double limit) {
    goals().push_back({name, comparison, over, under, {}, limit});
}

void goal(const std::string& name, std::function<std::vector<double>()> ratios, double limit) {
    goals().push_back({name, {}, {}, {}, std::move(ratios), limit});
}

const std::vector<double>& samples(const std::string& comparison, const std::string& side) {
    // Static, so that the reference returned for an unknown name stays valid.
    static const std::vector<double> none;
    const Comparison* c = find(comparison);
    const int i = c ? sideIndex(*c, side) : -1;
    return i < 0 ? none : c->samples[size_t(i)];
}

void init(int* argc, char** argv) {
    // Compacts argv in place: `kept` starts after the program name and never passes i, so no
    // unread argument is overwritten.
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--summary") == 0) summary = true;
        else if (std::strncmp(argv[i], "--rounds=", 9) == 0) roundsGiven = std::max(1, std::atoi(argv[i] + 9));
        else argv[kept++] = argv[i];
    }
    *argc = kept;
    benchmark::Initialize(argc, argv);
}

bool summaryOnly() { return summary; }
// Replaces the count even where a comparison asked for its own.
int roundsFor(int wanted) { return roundsGiven > 0 ? roundsGiven : wanted; }

void runAll(const std::function<void()>& after) {
    if (summary) {
        std::string filter;
        for (const Goal& g : goals())
            if (!g.comparison.empty()) {
                if (!filter.empty()) filter += '|';
                filter += escaped(g.comparison);
            }
        Silent silent;
        // The ending lets a name be followed by what Google Benchmark appends after a slash, but
        // keeps "scroll" from also selecting "scroll_100". When no goal names a comparison,
        // nothing is run.
        if (!filter.empty()) benchmark::RunSpecifiedBenchmarks(&silent, "^(" + filter + ")(/|$)");
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    // What the sides keep (widgets, painters, pixmaps) goes now, while the application lives.
    for (auto& c : comparisons())
        for (Side& side : c->sides) side.work = side.prepare = {}, side.sample = {};
    // Runs before the goals are evaluated, so their ratio functions can use figures measured here.
    if (after) after();
    if (!summary) printComparisons();
    if (!summary && !goals().empty()) std::printf("\n");
    for (const Goal& g : goals()) {
        std::vector<double> r;
        if (g.ratios) r = g.ratios();
        else if (const Comparison* c = find(g.comparison)) r = paired(*c, g.over, g.under);
        if (r.empty()) continue;   // not run (filtered out)
        // The limit is printed beside the ratios, not compared with them: ratios {0.9, 1.1, 1.0}
        // against 1 end the line with "0.900 1.000 1".
        std::printf("goal %s %.3f %.3f %g\n", g.name.c_str(), minimum(r), median(r), g.limit);
    }
    std::fflush(stdout);
}

}  // namespace bench
