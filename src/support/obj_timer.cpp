#include "support/obj_timer.h"

#include "support/mod_timer.h"
#include "support/registration.h"

#include <QSignalBlocker>

namespace support {

std::shared_ptr<objTimer> objTimer::create() {
    std::shared_ptr<objTimer> t(new objTimer(Passkey{}), &objTimer::release);
    t->handle_ = modTimer::addSlot(t);
    return t;
}

// The last owner let go: the timer ends at once (stopped, unregistered, so no later tick reaches
// it, not even one dispatched by a handler that pumps messages). When this happens inside one of
// its own ticks, the memory stays valid until that tick returns; TimerProc frees it then.
void objTimer::release(objTimer* t) {
    t->setEnabled(false);
    if (t->ticking_ > 0)
        t->released_ = true;
    else
        delete t;
}

objTimer::objTimer(Passkey) {
    registerSupportClasses();   // links the class's registration into every program with timers
}

objTimer::~objTimer() {
    const QSignalBlocker quiet(this);   // nobody hears of a timer going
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
    emit enabledChanged(enabled_);
}

void objTimer::setInterval(int ms) {
    if (ms == interval_) return;
    interval_ = ms;
    if (enabled_) modTimer::ResetTimer(interval_, timerId_);
    emit intervalChanged(ms);
}

}  // namespace support
