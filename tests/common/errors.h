#pragma once
// The failure a call ends in.
#include "platform/host/error.h"

#include <QString>

namespace tavtest {

// The number of the platform::Error that `f` throws (and its text, when asked), or 0 when it
// returns.
template <class F>
int errorOf(F&& f, QString* description = nullptr) {
    try {
        f();
    } catch (const platform::Error& e) {
        if (description) *description = e.description();
        return e.number();
    }
    return 0;
}

}  // namespace tavtest
