#pragma once
// The hover-tracking timer of a button: exists exactly while the pointer is over it.
#include <functional>
#include <memory>

namespace support { class objTimer; }

namespace button {

class HoverTimer {
public:
    explicit HoverTimer(std::function<void()> onTick);
    // Releasing the timer stops it; safe from inside its own tick.
    ~HoverTimer();
    HoverTimer(const HoverTimer&) = delete;
    HoverTimer& operator=(const HoverTimer&) = delete;
    void start(int intervalMs);

private:
    std::function<void()> onTick_;
    int id_ = 0;
};

}  // namespace button
