#pragma once
// An interval timer that needs no window: while Enabled it raises Timer every Interval ms.
// Clients cannot create it; the library makes one with objTimer::create(). The running timers are
// found through modTimer's registry, which keeps no owning reference: a running timer does not
// keep its object alive, and the object's end stops and unregisters it.
#include <QObject>
#include <memory>

namespace support {

class objTimer;

namespace modTimer {
void TimerProc(int timerId);
}

class objTimer final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Interval READ Interval WRITE setInterval NOTIFY intervalChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled NOTIFY enabledChanged)

    struct Passkey {
        explicit Passkey() = default;
    };

public:
    static std::shared_ptr<objTimer> create();
    explicit objTimer(Passkey);   // only create() can make the key
    ~objTimer() override;
    objTimer(const objTimer&) = delete;
    objTimer& operator=(const objTimer&) = delete;

    int Interval() const { return interval_; }
    void setInterval(int ms);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool on);
    // The identifier of the last start; 0 when that start failed. Kept when the timer stops.
    int TimerID() const { return timerId_; }

signals:
    void Timer();
    // The properties' new values, once for each change.
    void intervalChanged(int Interval);
    void enabledChanged(bool Enabled);

private:
    friend void modTimer::TimerProc(int timerId);
    void RaiseTimer() { emit Timer(); }
    // What happens when the last owner lets go: see obj_timer.cpp.
    static void release(objTimer* t);

    int interval_ = 1;
    bool enabled_ = false;
    int timerId_ = 0;
    qint64 handle_ = 0;   // this object's slot in the module's table of weak references
    int ticking_ = 0;     // ticks of this timer in progress (nested when a handler pumps messages)
    bool released_ = false;   // the last owner let go during a tick; freed when the tick returns
};

}  // namespace support
