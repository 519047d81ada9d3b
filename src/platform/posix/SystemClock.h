#pragma once

#include "core/ports/Clock.h"

namespace stamplet {

// The system's wall clock.
class SystemClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override;
};

} // namespace stamplet
