#pragma once
// The timer module: the one callback of every objTimer's window-system timer and the registry
// of running timers, keyed by timer identifier.
#include "support/sorted_list.h"

#include <memory>

namespace support {

class objTimer;

namespace modTimer {

// A new timer of `interval` ms calling TimerProc; its identifier, 0 on failure.
int StartTimer(int interval);
void StopTimer(int timerId);
// Re-arms a running timer in place with a new period; it keeps its identifier.
void ResetTimer(int interval, int timerId);
// A tick: raises Timer on the object registered under the identifier. A tick whose identifier
// is no longer registered (one already queued when its timer stopped) is ignored.
void TimerProc(int timerId);

// The registry: key = timer identifier, item = the running object's slot in a table of weak
// references (never an owning reference). Null until the first objTimer is created; it then
// lives as long as the library.
SortedList* TimerList();

// Library-internal: the table of weak references that registry items index. Slots are never
// reused, so a stale item cannot reach a different object.
SortedList::Item addSlot(std::weak_ptr<objTimer> object);
void dropSlot(SortedList::Item slot);

}  // namespace modTimer
}  // namespace support
