#pragma once
// What a benchmark builds once for a table size and keeps for the benchmarks after it (a shown
// form, an open record set): made on first use, and cleared before the application goes.
#include <map>
#include <memory>

namespace bench {

template <class T>
class KeptBySize {
public:
    T& operator()(int rows) {
        std::unique_ptr<T>& kept = all_[rows];
        if (!kept) kept = std::make_unique<T>(rows);
        return *kept;
    }
    void clear() { all_.clear(); }

private:
    std::map<int, std::unique_ptr<T>> all_;
};

}  // namespace bench
