/*
 * Exercises the support timer object against a clock that the tests drive by hand, then once
 * against Qt's own event loop. Enabling an objTimer starts a service timer and adds an entry under
 * its identifier to the registry shared by all timers; a tick arrives with that identifier, and
 * modTimer::TimerProc has to turn it back into the object's Timer event. The tests therefore check
 * three things together: the service's live timers, the registry's entries and the events counted.
 * Because the registry outlives a single test, its counts are compared with a baseline and not
 * with zero.
 */
#include "support/mod_timer.h"
#include "support/obj_timer.h"
#include "support/registration.h"

#include "platform/host/class_registry.h"
#include "platform/host/dispatch.h"
#include "platform/host/error.h"
#include "platform/host/test_services.h"

#include <QTest>
#include <gtest/gtest.h>

using support::objTimer;
namespace modTimer = support::modTimer;

namespace {

// Counts the Timer events an object raises.
struct Ticks {
    int count = 0;
    // The lambda captures this and the connection has no receiver object, so it lasts as long as
    // the timer. A Ticks must not be copied, moved or destroyed while its timer can still tick.
    explicit Ticks(objTimer& t) { QObject::connect(&t, &objTimer::Timer, [this] { ++count; }); }
};

// Entries in the registry of running timers (it exists once any timer has been created).
qint32 registered() { return modTimer::TimerList() ? modTimer::TimerList()->Count() : 0; }

bool isRegistered(int id) {
    qint32 position = 0;
    // FindItem needs somewhere to write the position, but only its yes or no matters here. The
    // null test comes first because there may be no registry yet.
    return modTimer::TimerList() && modTimer::TimerList()->FindItem(id, position);
}

class TimerTest : public ::testing::Test {
protected:
    // Runs after the test body's locals are gone but before the fixture's members are, so timers
    // held by the test have already been released while the guard is still in place.
    void TearDown() override { EXPECT_EQ(registered(), baseline_) << "a test left a timer registered"; }
    platform::testing::TimerGuard timers;
    // Sampled anew for each test, since gtest builds a fresh fixture every time.
    qint32 baseline_ = registered();
};

}  // namespace

TEST_F(TimerTest, NewTimerIsIdle) {
    auto t = objTimer::create();
    ASSERT_NE(modTimer::TimerList(), nullptr);   // the first timer brings the registry
    Ticks ticks(*t);
    EXPECT_EQ(t->Interval(), 1);
    EXPECT_FALSE(t->Enabled());
    EXPECT_EQ(t->TimerID(), 0);
    // At the default interval of 1, a running timer would have ticked many times by now.
    timers->advance(100);
    EXPECT_EQ(ticks.count, 0);
    EXPECT_TRUE(timers->live.isEmpty());
    EXPECT_EQ(registered(), baseline_);
}

TEST_F(TimerTest, EnablingStartsOneTimerAndOneEntry) {
    auto t = objTimer::create();
    Ticks ticks(*t);
    t->setInterval(10);
    t->setEnabled(true);
    // Enabling twice must change nothing: a second start would leave a service timer that the
    // object no longer knows by identifier.
    t->setEnabled(true);
    EXPECT_EQ(timers->started, 1);
    EXPECT_EQ(timers->live.size(), 1);
    EXPECT_EQ(registered(), baseline_ + 1);
    EXPECT_TRUE(t->Enabled());
    EXPECT_NE(t->TimerID(), 0);
    EXPECT_TRUE(isRegistered(t->TimerID()));
    EXPECT_EQ(timers->live.value(t->TimerID()).interval, 10);
    // With an interval of 10, ticks fall at 10, 20 and 30; the remaining 5 are not enough for a
    // fourth.
    timers->advance(35);
    EXPECT_EQ(ticks.count, 3);
}

TEST_F(TimerTest, IntervalChangesWhileRunningReArmInPlace) {
    auto t = objTimer::create();
    Ticks ticks(*t);
    t->setInterval(10);
    t->setEnabled(true);
    const int id = t->TimerID();

    // The same value does not restart the count: the tick still comes at 10.
    timers->advance(5);
    t->setInterval(10);
    timers->advance(5);
    EXPECT_EQ(ticks.count, 1);

    // A new value keeps the identifier and the entry; the count restarts at the change.
    timers->advance(3);   // t = 13
    t->setInterval(30);
    EXPECT_EQ(t->TimerID(), id);
    EXPECT_EQ(timers->started, 1);
    EXPECT_TRUE(isRegistered(id));
    EXPECT_EQ(registered(), baseline_ + 1);
    // The change at 13 puts the next tick at 13 + 30 = 43, so 42 is the last moment without one.
    timers->advance(29);
    EXPECT_EQ(ticks.count, 1);
    timers->advance(1);   // t = 43
    EXPECT_EQ(ticks.count, 2);
    // Now t = 103, which adds the ticks at 73 and 103.
    timers->advance(60);
    EXPECT_EQ(ticks.count, 4);
}

TEST_F(TimerTest, StopAndRestartGiveANewIdentifier) {
    auto t = objTimer::create();
    Ticks ticks(*t);
    t->setEnabled(true);
    const int first = t->TimerID();
    t->setEnabled(false);
    EXPECT_EQ(t->TimerID(), first);   // kept while stopped
    EXPECT_FALSE(isRegistered(first));
    EXPECT_TRUE(timers->live.isEmpty());

    t->setInterval(25);   // stopped: only stored
    EXPECT_TRUE(timers->live.isEmpty());
    timers->advance(100);
    EXPECT_EQ(ticks.count, 0);

    t->setEnabled(true);
    const int second = t->TimerID();
    EXPECT_NE(second, first);
    EXPECT_EQ(timers->live.size(), 1);
    EXPECT_EQ(timers->live.value(second).interval, 25);
    EXPECT_TRUE(isRegistered(second));
    EXPECT_EQ(registered(), baseline_ + 1);
    // Ticks at 25 and 50 after the restart show that the interval stored while stopped is the one
    // used.
    timers->advance(50);
    EXPECT_EQ(ticks.count, 2);
}

TEST_F(TimerTest, EachTimerTicksOnlyItsOwnObject) {
    auto a = objTimer::create();
    auto b = objTimer::create();
    Ticks ta(*a), tb(*b);
    a->setInterval(10);
    b->setInterval(25);
    a->setEnabled(true);
    b->setEnabled(true);
    EXPECT_EQ(registered(), baseline_ + 2);
    // In 50 units a ticks at 10, 20, 30, 40 and 50, and b at 25 and 50.
    timers->advance(50);
    EXPECT_EQ(ta.count, 5);
    EXPECT_EQ(tb.count, 2);
    b->setEnabled(false);
    // Had b kept running, its ticks at 75 and 100 would have brought it to 4.
    timers->advance(50);
    EXPECT_EQ(ta.count, 10);
    EXPECT_EQ(tb.count, 2);
    a->setEnabled(false);
}

TEST_F(TimerTest, ReleasingARunningTimerStopsAndUnregistersIt) {
    auto t = objTimer::create();
    t->setEnabled(true);
    const int id = t->TimerID();
    // A weak reference observes the object's end without delaying it.
    std::weak_ptr<objTimer> watch = t;
    t.reset();   // the registry holds no owning reference
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(isRegistered(id));
    EXPECT_TRUE(timers->live.isEmpty());
    timers->fire(id, &modTimer::TimerProc);   // a tick queued before the end reaches nobody
}

TEST_F(TimerTest, OwnerMayReleaseTheTimerFromItsOwnHandler) {
    auto owner = objTimer::create();
    // Does not own the object; it lets the handler reach the timer after owner has been emptied.
    objTimer* raw = owner.get();
    bool destroyed = false;
    QObject::connect(raw, &QObject::destroyed, [&] { destroyed = true; });
    int ticks = 0;
    // destroyedDuringTick starts as true so that the test also fails if the handler never gets as
    // far as setting it.
    bool readableAfterRelease = false, endedAtRelease = false, destroyedDuringTick = true;
    int id = 0;
    QObject::connect(raw, &objTimer::Timer, [&] {
        if (++ticks > 1) return;   // a tick that should not have come; do not recurse
        owner.reset();
        // Still valid for the rest of the tick, but already stopped and unregistered ...
        readableAfterRelease = raw->Interval() == 10 && raw->TimerID() == id;
        endedAtRelease = !raw->Enabled() && !isRegistered(id) && timers->live.isEmpty();
        // ... so a handler that goes on to pump messages gets no further tick.
        timers->advance(100);
        // Read after the nested advance, so it covers the time spent pumping as well as the
        // release itself.
        destroyedDuringTick = destroyed;
    });
    owner->setInterval(10);
    owner->setEnabled(true);
    // The handler captures id by reference, so it must be set before the clock first moves.
    id = owner->TimerID();
    timers->advance(10);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(readableAfterRelease);
    EXPECT_TRUE(endedAtRelease);
    EXPECT_FALSE(destroyedDuringTick);
    EXPECT_TRUE(destroyed);   // freed once the tick returned
    EXPECT_FALSE(isRegistered(id));
    timers->advance(100);
    timers->fire(id, &modTimer::TimerProc);
    EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, StaleOrUnknownTicksAreIgnored) {
    auto t = objTimer::create();
    Ticks ticks(*t);
    t->setEnabled(true);
    const int old = t->TimerID();
    t->setEnabled(false);
    t->setEnabled(true);
    // The object is alive and enabled again, but under a new identifier, so a tick carrying the
    // old one must not reach it.
    timers->fire(old, &modTimer::TimerProc);
    timers->fire(987654, &modTimer::TimerProc);
    EXPECT_EQ(ticks.count, 0);
    // The same call with the current identifier does tick, which shows that the zero above comes
    // from the identifier and not from fire itself.
    timers->fire(t->TimerID(), &modTimer::TimerProc);
    EXPECT_EQ(ticks.count, 1);
    t->setEnabled(false);
}

namespace {
// A timer service that fails every request: setTimer's 0 stands for no timer, so the object must
// neither become enabled nor register an entry.
class RefusingTimers final : public platform::TimerService {
public:
    int setTimer(int, int, Callback) override { return 0; }
    bool killTimer(int) override { return false; }
};
}  // namespace

TEST_F(TimerTest, ATimerThatCannotStartStaysDisabled) {
    // The replaced service is kept so that it can be put back. The inner block ends the timer's
    // life while the refusing service is still installed.
    auto previous = platform::Services::setTimers(std::make_unique<RefusingTimers>());
    {
        auto t = objTimer::create();
        t->setEnabled(true);
        EXPECT_FALSE(t->Enabled());
        EXPECT_EQ(t->TimerID(), 0);
        EXPECT_EQ(registered(), baseline_);
    }
    platform::Services::setTimers(std::move(previous));
}

TEST(TimerClass, IsPublishedButNotCreatable) {
    support::registerSupportClasses();
    const platform::ClassInfo* c = platform::ClassRegistry::instance().find(QStringLiteral("tavrion.objtimer"));
    // Fatal on failure, because the lines below dereference c; the size check further down
    // protects the indexing in the same way.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->progId, QStringLiteral("Tavrion.objTimer"));
    EXPECT_FALSE(c->creatable);
    EXPECT_EQ(c->defaultInterface, QStringLiteral("_objTimer"));
    EXPECT_EQ(c->eventInterface, QStringLiteral("__objTimer"));
    ASSERT_EQ(c->members.size(), 3);
    EXPECT_EQ(c->members[0].name, QStringLiteral("Interval"));
    EXPECT_EQ(c->members[0].dispid, 0x68030001);
    EXPECT_EQ(c->members[1].name, QStringLiteral("Enabled"));
    EXPECT_EQ(c->members[1].dispid, 0x68030000);
    EXPECT_EQ(c->members[2].name, QStringLiteral("Timer"));
    EXPECT_EQ(c->members[2].kind, platform::MemberInfo::Event);
    EXPECT_EQ(c->members[2].dispid, 1);
    // Creation by name must throw even though the class is registered, in line with creatable
    // being false; objTimer::create() still works.
    EXPECT_THROW(platform::ClassRegistry::instance().create(QStringLiteral("Tavrion.objTimer"), nullptr), platform::Error);

    // The published members answer by name; the identifier does not.
    platform::testing::TimerGuard timers;
    auto t = objTimer::create();
    EXPECT_TRUE(platform::typeIs(t.get(), QStringLiteral("Tavrion.objTimer")));
    // The lower-case name must reach the same property as Interval does below.
    platform::setProperty(t.get(), QStringLiteral("interval"), 40);
    EXPECT_EQ(platform::getProperty(t.get(), QStringLiteral("Interval")).toInt(), 40);
    EXPECT_EQ(platform::getProperty(t.get(), QStringLiteral("Enabled")).toBool(), false);
    EXPECT_FALSE(platform::hasProperty(t.get(), QStringLiteral("TimerID")));
}

// A Timer handler that fails on a tick of the container's own timers (Qt's): the user is told,
// nothing goes back into Qt, the timer ticks on, and the object still ends when let go.
TEST(QtTimerTicks, AFailingHandlerIsToldAndTheTimerGoesOn) {
    // No TimerGuard here, so the ticks come from real Qt timers; the box guard records messages
    // for the checks below.
    platform::testing::MessageBoxGuard box;
    const qint32 before = registered();
    std::shared_ptr<objTimer> t = objTimer::create();
    int ticks = 0;
    QObject::connect(t.get(), &objTimer::Timer, [&] {
        // The increment comes before the throw, so the failed tick is counted too and only the
        // first one fails.
        if (ticks++ == 0) throw platform::Error(platform::ErrInvalidCall, QStringLiteral("Il gestore non riesce"));
    });
    t->setInterval(5);
    t->setEnabled(true);
    // Runs the event loop until the third tick or for 5 seconds at most. Reaching 3 means two more
    // ticks came after the failure.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));
    ASSERT_EQ(box->shown.size(), 1);
    EXPECT_EQ(box->shown[0].prompt, QStringLiteral("Il gestore non riesce"));
    const std::weak_ptr<objTimer> gone = t;
    t.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(registered(), before);
}
