#pragma once

#include "core/ports/Clock.h"

namespace stamplet::testing {

// A wall clock that stands still until the test moves it.
class ManualClock : public Clock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point start) : now_(start) {}

    std::chrono::system_clock::time_point now() const override { return now_; }
    void advance(std::chrono::system_clock::duration duration) { now_ += duration; }
    void set(std::chrono::system_clock::time_point now) { now_ = now; }

private:
    std::chrono::system_clock::time_point now_;
};

} // namespace stamplet::testing
