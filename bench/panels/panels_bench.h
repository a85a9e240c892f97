#pragma once
// The navigator's panels measured over the generated table: a group of benchmarks per panel,
// each beside raw SQLite doing the same work (the floor), and a summary of the ratios that
// matter with their targets. A panel adds its group in a file of its own and registers it in
// main (bench_panels.cpp).
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

namespace panels_bench {

using Fn = void (*)(benchmark::State&);

// Registers "<name>/<rows>", timed in milliseconds of wall-clock time.
benchmark::internal::Benchmark* add(const std::string& name, Fn fn, int rows);
// A line of the summary: the time of "<ours>/<rows>" over that of "<base>/<rows>", held against
// `target` when it is above 0.
void compare(const std::string& what, const std::string& ours, const std::string& base, int rows, double target = 0);
// A line of the summary that a group measured itself, its side and the base taken in turn so that
// the machine's load falls on both alike: times in ms, one per turn. The ratio of the fastest
// turns is held against `target` when it is above 0; the medians' ratio is shown beside it.
void interleaved(const std::string& what, int rows, std::vector<double> ours, std::vector<double> base, double target = 0);
// Runs before the application object goes: groups release what they keep between runs.
void atExit(std::function<void()> release);

// The groups.
void registerPreviewBenchmarks();
void registerSearchBenchmarks();   // the search and sort panel, and the preview as the navigator opens it

}  // namespace panels_bench
