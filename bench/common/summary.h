#pragma once
// What a benchmark program prints after its run: each benchmark's time kept by its name, and
// the statistics of repetitions or turns.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// "/1000": how a benchmark's argument ends its name ("next/navrel" + argSuffix(1000)).
std::string argSuffix(long long arg);

double minimum(const std::vector<double>& v);   // 0 for none
double median(std::vector<double> v);           // 0 for none

// Reports the fastest repetition too, as "min".
benchmark::internal::Benchmark* withMinimum(benchmark::internal::Benchmark* b);

// The console's report, and each benchmark's times kept by its name and argument
// ("next/navrel/1000"), without what the run adds to them ("/iterations:3", "/repeats:5").
// Times are in the benchmark's unit, of CPU time (the machine may be shared; the work runs on one
// thread) unless the program asks for the wall clock.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    enum Clock { Cpu, Wall };
    explicit SummaryReporter(Clock clock = Cpu) : clock_(clock) {}
    void ReportRuns(const std::vector<Run>& runs) override;

    // The median of the repetitions where it ran several times, else the time of its one run;
    // -1 where it did not run.
    double time(const std::string& name) const;
    // The median and the fastest of its repetitions (see withMinimum); -1 where not reported.
    double median(const std::string& name) const;
    double minimum(const std::string& name) const;

private:
    struct Times {
        double run = -1, median = -1, minimum = -1;
    };
    Clock clock_;
    std::map<std::string, Times> times_;
};

}  // namespace bench
