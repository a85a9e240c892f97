#pragma once
// What every fuzz target defines, and how it states a property. The same target runs under
// libFuzzer (scripts/fuzz) and, linked with replay_main.cpp, as an ordinary test that feeds it
// every input of its corpus.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

// A broken property ends the run, so that libFuzzer keeps the input as a crash.
inline void check(bool ok, const QString& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz: %s\n", what.toLocal8Bit().constData());
    std::abort();
}

}  // namespace fuzz
