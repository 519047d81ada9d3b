/*
 * Answers each call with a fresh reading of std::chrono::system_clock, keeping no state.
 */
#include "platform/posix/SystemClock.h"

namespace stamplet {

std::chrono::system_clock::time_point SystemClock::now() const {
    return std::chrono::system_clock::now();
}

} // namespace stamplet
