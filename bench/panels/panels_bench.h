#pragma once
// The navigator's panels measured over the generated table: a group of comparisons per panel,
// each beside raw SQLite doing the same work (the floor), its sides measured in turn in an
// order drawn at random each round (common/paired.h). A panel adds its group in a file of its
// own and registers it in main (bench_panels.cpp).
#include <functional>

namespace panels_bench {

// Runs before the application object goes: groups release what they keep between runs.
void atExit(std::function<void()> release);

// The groups.
void registerPreviewBenchmarks();
void registerSearchBenchmarks();   // the search and sort panel, and the preview as the navigator opens it

}  // namespace panels_bench
