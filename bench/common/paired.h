#pragma once
// Comparisons whose sides are measured in turn: each round takes one sample of every side, in an
// order drawn at random for that round, so that a slow moment of a shared machine falls on any
// side alike. A round's ratio pairs its samples (side over base, taken within the same round);
// the report gives the minimum and the median of each side and of each paired ratio, naming what
// every ratio is divided by. Goals are lines of one summary, `goal NAME ratio_min ratio_median
// limit`, each naming a ratio of a comparison or ratios measured otherwise.
//
// Each comparison is one Google Benchmark whose iterations are its rounds (the first side's
// sample is the iteration's manual time), so --benchmark_filter selects comparisons as usual.
// A program's main: bench::init, its registrations, then bench::runAll.
#include "common/summary.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace bench {

// CPU time of the calling thread, in milliseconds: the machine is shared and the work measured
// runs on one thread; the system's own time for the thread (page faults, reads) is included.
double threadCpuMs();
double wallMs();

struct Side {
    std::string name;
    // Timed: `batch` runs make one sample, whose time is their mean.
    std::function<void()> work = {};
    // Untimed, before each sample (a position put back, a previous object dropped).
    std::function<void()> prepare = {};
    // A side that measures itself (a child process's CPU time, a peak of memory) gives the
    // sample's value directly; work and batch are then not used.
    std::function<double()> sample = {};
    // Runs a sample; 0 chooses it from a first run, so that a sample takes about 20 ms.
    int batch = 0;
    int maxBatch = 100000;
};

struct Options {
    int rounds = 15;
    bool wallClock = false;   // for sides whose work waits on something other than this thread
    const char* unit = "ms";  // what a sample is in, for the report ("ms per 100 screens")
};

// Registers the comparison `name` (its sides are measured against sides[0], or against the
// bases named in `ratios` as {over, under} pairs). Returns the Google Benchmark for more settings.
benchmark::internal::Benchmark* compare(const std::string& name, std::vector<Side> sides, Options options = {},
                                        std::vector<std::pair<std::string, std::string>> ratios = {});

// A goal: the paired ratio side `over` / side `under` of the comparison, held against `limit`.
void goal(const std::string& name, const std::string& comparison, const std::string& over, const std::string& under,
          double limit);
// A goal whose ratios were measured otherwise (given when known, before runAll prints).
void goal(const std::string& name, std::function<std::vector<double>()> ratios, double limit);

// The samples of a side after the run; empty when it did not run.
const std::vector<double>& samples(const std::string& comparison, const std::string& side);

// Takes this harness's own options out of the command line, then hands the rest to Google
// Benchmark: --summary (run only what the goals need, print only the goal lines) and
// --rounds=N (rounds of every comparison). Call after the QApplication is made.
void init(int* argc, char** argv);
bool summaryOnly();
int roundsFor(int wanted);   // the --rounds given, else `wanted`

// Runs the registered benchmarks, drops what their sides hold, then prints the comparisons
// (unless --summary) and the goals. `after` runs between the two, for figures a program
// measures itself.
void runAll(const std::function<void()>& after = {});

}  // namespace bench
