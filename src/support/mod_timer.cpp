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
    // Hold the object for the tick's duration: its owner may release it from the handler, and
    // it must stay valid until the handler returns. It ends (and unregisters) right after.
    const std::shared_ptr<objTimer> object = weakRefs->value(timerList->ItemByIndex(position)).lock();
    if (!object) return;   // already ending
    object->RaiseTimer();
}

}  // namespace support::modTimer
