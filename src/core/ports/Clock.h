#pragma once

#include <chrono>

namespace stamplet {

// The wall clock, for texts that say how far an instant lies from now. Tests set it by hand.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

} // namespace stamplet
