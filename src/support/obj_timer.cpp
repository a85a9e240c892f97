#include "support/obj_timer.h"

#include "support/mod_timer.h"

namespace support {

std::shared_ptr<objTimer> objTimer::create() {
    auto t = std::make_shared<objTimer>(Passkey{});
    t->handle_ = modTimer::addSlot(t);
    return t;
}

objTimer::objTimer(Passkey) {}

objTimer::~objTimer() {
    setEnabled(false);
    modTimer::dropSlot(handle_);
}

void objTimer::setEnabled(bool on) {
    if (on == enabled_) return;
    if (on) {
        timerId_ = modTimer::StartTimer(interval_);
        if (timerId_ == 0) return;   // could not start: stays disabled, silently
        enabled_ = true;
        modTimer::TimerList()->Add(handle_, timerId_);
    } else {
        modTimer::StopTimer(timerId_);
        enabled_ = false;
        modTimer::TimerList()->Remove(timerId_);
    }
}

void objTimer::setInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) modTimer::ResetTimer(interval_, timerId_);
}

}  // namespace support
