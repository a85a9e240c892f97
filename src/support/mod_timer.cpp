#include "support/mod_timer.h"

#include "platform/host/services.h"
#include "support/obj_timer.h"

#include <QHash>

namespace support::modTimer {

namespace {

// Both live as long as the library and are never freed, so an object that ends during the
// program's exit still finds them.
SortedList* timerList = nullptr;
QHash<SortedList::Item, std::weak_ptr<objTimer>>* weakRefs = nullptr;
SortedList::Item lastSlot = 0;

}  // namespace

SortedList* TimerList() { return timerList; }

SortedList::Item addSlot(std::weak_ptr<objTimer> object) {
    if (!timerList) timerList = new SortedList;
    if (!weakRefs) weakRefs = new QHash<SortedList::Item, std::weak_ptr<objTimer>>;
    const SortedList::Item slot = ++lastSlot;
    weakRefs->insert(slot, std::move(object));
    return slot;
}

void dropSlot(SortedList::Item slot) {
    if (weakRefs) weakRefs->remove(slot);
}

int StartTimer(int interval) { return platform::Services::timers().setTimer(0, interval, &TimerProc); }

void StopTimer(int timerId) { platform::Services::timers().killTimer(timerId); }

void ResetTimer(int interval, int timerId) { platform::Services::timers().setTimer(timerId, interval, &TimerProc); }

void TimerProc(int timerId) {
    if (!timerList || !weakRefs) return;
    qint32 position = 0;
    if (!timerList->FindItem(timerId, position)) return;   // a late tick of a stopped timer
    // No owning reference is taken: an owner that lets go from its handler ends the timer there
    // and then (objTimer::release); the count of ticks in progress keeps the memory valid until
    // the handler returns, and the last tick out frees it.
    objTimer* object = nullptr;
    if (const std::shared_ptr<objTimer> owned = weakRefs->value(timerList->ItemByIndex(position)).lock())
        object = owned.get();
    if (!object) return;   // already ending
    ++object->ticking_;
    // Ends the tick on every way out, a failing handler's included.
    struct Tick {
        objTimer* object;
        ~Tick() {
            if (--object->ticking_ == 0 && object->released_) delete object;
        }
    } tick{object};
    object->RaiseTimer();
}

}  // namespace support::modTimer
