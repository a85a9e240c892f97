#include "button/hover_timer.h"

#include "platform/host/services.h"

namespace button {

HoverTimer::HoverTimer(std::function<void()> onTick) : onTick_(std::move(onTick)) {}

HoverTimer::~HoverTimer() {
    if (id_) platform::Services::timers().killTimer(id_);
}

void HoverTimer::start(int intervalMs) {
    // The service keeps its own copy of the callback while a tick runs.
    auto tick = onTick_;
    id_ = platform::Services::timers().setTimer(id_, intervalMs, [tick](int) { tick(); });
}

}  // namespace button
