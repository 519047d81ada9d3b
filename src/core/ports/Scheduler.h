#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace stamplet {

// A timer on the main loop. Destroying the handle invalidates the timer.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
};

// Timers and deferred tasks on the main loop. Tests use a manual clock instead.
class Scheduler {
public:
    using Action = std::function<void()>;

    virtual ~Scheduler() = default;

    virtual std::unique_ptr<Timer> scheduleRepeating(std::chrono::milliseconds interval,
                                                     Action action) = 0;
    virtual std::unique_ptr<Timer> scheduleOnce(std::chrono::milliseconds delay, Action action) = 0;

    // Runs the task once after the delay. It cannot be withdrawn; a task that refers to an
    // owner must hold it weakly.
    virtual void runAfter(std::chrono::milliseconds delay, Action task) = 0;
};

} // namespace stamplet
