/*
 * Reads the process's memory figures from Linux's /proc files and glibc's allocator; MemoryGrowth
 * subtracts the readings taken at its construction from later ones.
 */
#include "common/memory.h"

#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace bench {

double residentBytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second number is the resident size in pages: with pages of 4096 bytes, 2560 of them
        // give 10485760 bytes. A failed read gives 0.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

void resetPeak() {
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}

double peakResidentBytes() {
    double kb = 0;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
        std::fclose(f);
    }
    return kb * 1024;
}

double heapBytes() { return double(mallinfo2().uordblks); }

MemoryGrowth::MemoryGrowth() {
    malloc_trim(0);
    resident0_ = bench::residentBytes();
    heap0_ = bench::heapBytes();
}

double MemoryGrowth::residentBytes() const { return bench::residentBytes() - resident0_; }
// Negative when more was freed since construction than allocated.
double MemoryGrowth::heapBytes() const { return bench::heapBytes() - heap0_; }

}  // namespace bench
