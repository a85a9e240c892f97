#pragma once
// The failure a call ends in.
#include "platform/host/error.h"

#include <QString>

#include <optional>

namespace tavtest {

// The platform::Error that `f` throws (its number and text), or none when it returns.
template <class F>
std::optional<platform::Error> failureOf(F&& f) {
    try {
        f();
    } catch (const platform::Error& e) {
        return e;
    }
    return std::nullopt;
}

// The number of the platform::Error that `f` throws (and its text, when asked), or 0 when it
// returns.
template <class F>
int errorOf(F&& f, QString* description = nullptr) {
    const std::optional<platform::Error> e = failureOf(std::forward<F>(f));
    if (!e) return 0;
    if (description) *description = e->description();
    return e->number();
}

}  // namespace tavtest
