#pragma once

#include "core/ports/Scheduler.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>

namespace stamplet::testing {

// A scheduler driven by a clock the test moves forward. Timers fire in deadline order, each
// at its own deadline, exactly as a main loop would run them.
class ManualScheduler : public Scheduler {
public:
    ManualScheduler();
    ~ManualScheduler() override;

    std::unique_ptr<Timer> scheduleRepeating(std::chrono::milliseconds interval,
                                             Action action) override;
    std::unique_ptr<Timer> scheduleOnce(std::chrono::milliseconds delay, Action action) override;
    void runAfter(std::chrono::milliseconds delay, Action task) override;

    // Moves the clock forward, firing everything that falls due on the way.
    void advance(std::chrono::milliseconds duration);

    std::chrono::milliseconds now() const { return now_; }
    std::size_t pendingCount() const;

private:
    struct Entry;
    class ManualTimer;

    std::uint64_t add(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                      Action action);
    void cancel(std::uint64_t id);

    std::chrono::milliseconds now_{0};
    std::uint64_t nextId_ = 1;
    std::shared_ptr<std::map<std::uint64_t, std::shared_ptr<Entry>>> entries_;
};

} // namespace stamplet::testing
