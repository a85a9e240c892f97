#pragma once
// Test doubles for the container's services, and a guard that installs one for a test's scope.
#include "platform/host/services.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace platform::testing {

// Answers message boxes from a queue (vbOK when empty) and records what was asked: the prompt,
// the cause line under it, the detail behind its button and the language of its buttons
// (empty for the application's).
class ScriptedMessageBox final : public MessageBoxService {
public:
    struct Shown { QString prompt; int flags; QString title; QString detail = {}; QString cause = {}; QString language = {}; };
    QList<int> answers;
    QList<Shown> shown;
    int showBox(const BoxText& text, int flags, const QString& title, const QString& language, QWidget*) override {
        shown.push_back({text.prompt, flags, title, text.detail, text.cause, language});
        return answers.isEmpty() ? vbOK : answers.takeFirst();
    }
    int show(const QString& prompt, int flags, const QString& title, QWidget* parent) override {
        return showBox({prompt}, flags, title, QString(), parent);
    }
    int showWithDetail(const QString& prompt, int flags, const QString& title, const QString& detail, QWidget* parent) override {
        return showBox({prompt, QString(), detail}, flags, title, QString(), parent);
    }
};

class CountingBeep final : public BeepService {
public:
    int count = 0;
    void beep() override { ++count; }
};

class ManualClock final : public ClockService {
public:
    qint64 now = 0;
    qint64 nowMs() override { return now; }
};

// Timers that fire only when the test advances time; ticks run in due order.
class ManualTimerService final : public TimerService {
public:
    explicit ManualTimerService(ManualClock* clock = nullptr) : clock_(clock) {}
    struct Timer { int interval; qint64 due; Callback cb; };
    QMap<int, Timer> live;
    int started = 0;   // identifiers handed out so far

    int setTimer(int id, int intervalMs, Callback cb) override {
        if (intervalMs < 1) intervalMs = 1;
        if (id != 0 && live.contains(id)) {
            live[id] = {intervalMs, now() + intervalMs, std::move(cb)};
            return id;
        }
        const int nid = ++started;
        live.insert(nid, {intervalMs, now() + intervalMs, std::move(cb)});
        return nid;
    }
    bool killTimer(int id) override { return live.remove(id) > 0; }

    // Moves time forward, firing every tick that falls due on the way.
    void advance(qint64 ms) {
        const qint64 end = now() + ms;
        for (;;) {
            int next = 0;
            qint64 due = end + 1;
            for (auto it = live.cbegin(); it != live.cend(); ++it)
                if (it->due < due) { due = it->due; next = it.key(); }
            if (!next || due > end) break;
            setNow(due);
            Timer& t = live[next];
            t.due = due + t.interval;
            Callback cb = t.cb;   // the tick may kill or re-arm its own timer
            cb(next);
        }
        setNow(end);
    }
    // Fires a tick for an identifier directly, as a late message from the window system would.
    void fire(int id, const Callback& cb) { cb(id); }

private:
    qint64 now() const { return clock_ ? clock_->now : ownNow_; }
    void setNow(qint64 t) { if (clock_) clock_->now = t; else ownNow_ = t; }
    ManualClock* clock_;
    qint64 ownNow_ = 0;
};

// The pointer is over exactly the widgets the test says.
class FixedPointer final : public PointerService {
public:
    QSet<const QWidget*> over;
    bool isPointerOver(const QWidget* w) override { return over.contains(w); }
};

// Installs a double for the guard's scope and puts the previous service back afterwards.
template <class Service, class Double>
class ServiceGuard {
public:
    using Setter = std::unique_ptr<Service> (*)(std::unique_ptr<Service>);
    explicit ServiceGuard(Setter set) : set_(set) {
        auto d = std::make_unique<Double>();
        double_ = d.get();
        previous_ = set_(std::move(d));
    }
    ~ServiceGuard() { set_(std::move(previous_)); }
    Double* operator->() { return double_; }
    Double& operator*() { return *double_; }
    Double* get() { return double_; }

private:
    Setter set_;
    Double* double_;
    std::unique_ptr<Service> previous_;
};

struct MessageBoxGuard : ServiceGuard<MessageBoxService, ScriptedMessageBox> {
    MessageBoxGuard() : ServiceGuard(&Services::setMessageBox) {}
};
struct BeepGuard : ServiceGuard<BeepService, CountingBeep> {
    BeepGuard() : ServiceGuard(&Services::setBeeper) {}
};
struct PointerGuard : ServiceGuard<PointerService, FixedPointer> {
    PointerGuard() : ServiceGuard(&Services::setPointer) {}
};
struct ClockGuard : ServiceGuard<ClockService, ManualClock> {
    ClockGuard() : ServiceGuard(&Services::setClock) {}
};
// Timers driven by a manual clock that is installed as the container's clock too.
class TimerGuard {
public:
    TimerGuard() {
        auto t = std::make_unique<ManualTimerService>(clock_.get());
        timers_ = t.get();
        previous_ = Services::setTimers(std::move(t));
    }
    ~TimerGuard() { Services::setTimers(std::move(previous_)); }
    ManualTimerService* operator->() { return timers_; }
    ManualTimerService& operator*() { return *timers_; }
    ManualClock& clock() { return *clock_; }

private:
    ClockGuard clock_;
    ManualTimerService* timers_;
    std::unique_ptr<TimerService> previous_;
};

}  // namespace platform::testing
