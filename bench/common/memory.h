#pragma once
// The memory a piece of work adds to the process: its resident size, which is what the machine
// gives it, and the heap, which is what the allocator hands out.

namespace bench {

double residentBytes();
double heapBytes();

// The highest resident size since the last resetPeak (the kernel's high-water mark): what a
// piece of work needed at its worst, transients included.
void resetPeak();
double peakResidentBytes();

// Growth from the moment it is made. The allocator first gives back what earlier work left
// free, so that reused pages do not hide the growth.
class MemoryGrowth {
public:
    MemoryGrowth();
    double residentBytes() const;
    double heapBytes() const;

private:
    double resident0_, heap0_;
};

}  // namespace bench
