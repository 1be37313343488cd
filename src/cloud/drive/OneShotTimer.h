#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace quillet {

// A timer that fires once. Destroying it before it fired cancels it. Waits of seconds take
// one of these from a factory, so tests can fire them by hand.
class OneShotTimer {
public:
    virtual ~OneShotTimer() = default;
    // Calls `expired` once, on the main thread, after `interval`.
    virtual void start(std::chrono::milliseconds interval, std::function<void()> expired) = 0;
};

using OneShotTimerFactory = std::function<std::unique_ptr<OneShotTimer>()>;

// Timers of the event loop.
OneShotTimerFactory eventLoopTimers();

} // namespace quillet
