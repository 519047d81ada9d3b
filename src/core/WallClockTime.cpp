#include "core/WallClockTime.h"

#include <algorithm>

namespace stamplet {

// The offsets a day before and a day after are the only two in question, as long as a zone
// changes its offset at most once in two days, which every zone has done since 1970.
std::int64_t WallClockTime::toUnixSeconds(std::int64_t wallClockSeconds,
                                          const TimeZoneSource& zone) {
    constexpr std::int64_t day = 86400;
    const int before = zone.offsetAt(wallClockSeconds - day).seconds;
    const int after = zone.offsetAt(wallClockSeconds + day).seconds;
    const std::int64_t withBefore = wallClockSeconds - before;
    const std::int64_t withAfter = wallClockSeconds - after;
    const bool beforeFits = zone.offsetAt(withBefore).seconds == before;
    const bool afterFits = zone.offsetAt(withAfter).seconds == after;
    if (beforeFits && afterFits)
        return std::min(withBefore, withAfter);
    if (afterFits)
        return withAfter;
    // The wall clock fits the offset before, or no offset (it skipped that time).
    return withBefore;
}

} // namespace stamplet
