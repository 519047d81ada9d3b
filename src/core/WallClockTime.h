#pragma once

#include "core/ports/TimeZoneSource.h"

#include <cstdint>

namespace stamplet {

// From a zone's wall clock back to Unix time. Where the zone's clock jumps forward (the start of
// daylight-saving time) a wall-clock time that never happened is read with the offset from
// before the jump, so 02:30 becomes 03:30; where it falls back and a time happens twice, the
// earlier of the two is taken. (The "compatible" choice of calendar libraries.)
class WallClockTime {
public:
    // `wallClockSeconds`: the date and clock as seconds since 1970-01-01T00:00:00, as if UTC.
    static std::int64_t toUnixSeconds(std::int64_t wallClockSeconds, const TimeZoneSource& zone);
};

} // namespace stamplet
