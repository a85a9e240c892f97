#pragma once
// Where Qt calls our code (a slot of a Qt widget's signal, an event handler, a timer, a model or
// delegate callback) no exception may go back into Qt, whose widget code does not unwind: what
// it holds on the way would leak, or be left half changed. A host's handler that fails there is
// caught at that boundary (fromQt) and told as the error of the event it handled.
//
// Code of ours that calls into Qt, which then calls back into ours (a setter giving a Qt editor
// its text, whose change raises Change), runs that call through throughQt: a failure caught at a
// boundary on the way is carried over Qt's frames and thrown again once Qt has returned, so that
// it reaches whoever called the setter, as a failure of any other call does.
#include "platform/host/error.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

// A failure as an error object: an Error as it is, another exception with its text.
Error errorOf(const std::exception_ptr& failure);

// Tells the user of a failure that reached a boundary with nobody to carry it to: a message box
// over `where` (when it still exists) titled with its name.
void reportFailure(QWidget* where, const Error& e);

namespace detail {
// Catches a failure for the innermost throughQt of this event loop; false when there is none,
// or when an event loop began inside it (a modal box), where the failure is told at once.
bool carry(const std::exception_ptr& failure);
class Carrier {
public:
    Carrier();
    ~Carrier();
    Carrier(const Carrier&) = delete;
    Carrier& operator=(const Carrier&) = delete;
    void rethrow();   // throws the first failure carried, if any

private:
    friend bool carry(const std::exception_ptr& failure);
    Carrier* outer_;
    int loopLevel_;
    std::exception_ptr failure_;
};
}  // namespace detail

// Runs a call into Qt that may call back into our code, and throws again what failed there.
template <class F>
decltype(auto) throughQt(F&& call) {
    detail::Carrier carrier;
    if constexpr (std::is_void_v<std::invoke_result_t<F>>) {
        std::forward<F>(call)();
        carrier.rethrow();
    } else {
        decltype(auto) result = std::forward<F>(call)();
        carrier.rethrow();
        return result;
    }
}

// Runs what Qt called us for. A failure goes to the throughQt that led Qt here, or else to
// `report`.
template <class F, class Report>
void fromQtReporting(F&& handler, Report&& report) noexcept {
    try {
        std::forward<F>(handler)();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (detail::carry(failure)) return;
        try {
            report(errorOf(failure));
        } catch (...) {
            // a report that fails itself (its own handler) has nobody left to tell
        }
    }
}

// The same, telling the user over `where` (its box goes when `where` has gone).
template <class F>
void fromQt(QWidget* where, F&& handler) noexcept {
    const QPointer<QWidget> at(where);
    fromQtReporting(std::forward<F>(handler), [&at](const Error& e) { reportFailure(at.data(), e); });
}

}  // namespace platform
