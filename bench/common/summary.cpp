/*
 * Keeps the benchmark times while they are printed, so that they can be looked up by name
 * afterwards. Each report goes to the console first and then into a table, which the lookups read;
 * -1 stands for a name not found.
 */
#include "common/summary.h"

#include <algorithm>

namespace bench {

std::string argSuffix(long long arg) {
    std::string s = "/";   // appended, not "/" + std::to_string(...): GCC 12 warns falsely on that
    s += std::to_string(arg);
    return s;
}

double minimum(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

// Takes a copy, as it sorts: 4, 1, 3, 2 gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

benchmark::internal::Benchmark* withMinimum(benchmark::internal::Benchmark* b) {
    // ReportRuns looks for this same "min"; rename both together.
    return b->ComputeStatistics("min", [](const std::vector<double>& v) { return minimum(v); });
}

void SummaryReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
        // Built from function and arguments alone, so repetitions and their aggregates share one
        // entry.
        std::string name = r.run_name.function_name;
        if (!r.run_name.args.empty()) {
            name += '/';
            name += r.run_name.args;
        }
        const double t = clock_ == Wall ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
        Times& k = times_[name];
        // With repetitions, the last one stays.
        if (r.run_type == Run::RT_Iteration) k.run = t;
        else if (r.aggregate_name == "median") k.median = t;
        else if (r.aggregate_name == "min") k.minimum = t;
    }
}

double SummaryReporter::time(const std::string& name) const {
    const auto it = times_.find(name);
    if (it == times_.end()) return -1;
    // A negative median means none was reported.
    return it->second.median >= 0 ? it->second.median : it->second.run;
}

double SummaryReporter::median(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? -1 : it->second.median;
}

double SummaryReporter::minimum(const std::string& name) const {
    const auto it = times_.find(name);
    return it == times_.end() ? -1 : it->second.minimum;
}

}  // namespace bench
