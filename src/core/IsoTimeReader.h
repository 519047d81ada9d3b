#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace stamplet {

// Reads a date and time as ISO-8601 (extended form) and RFC 3339 write them, the other way from
// the display text:
//   2023-11-14T22:13:20Z   2023-11-14T22:13:20.500Z   2023-11-15T03:43:20+05:30
//   2023-11-14 22:13:20z   2023-11-14T22:13Z          2023-11-14T22:13:20,5-0800
//   2023-11-14             (a date alone: its midnight)
// The "T" may be "t" or a space; the zone "Z", "z", or an offset as +hh:mm, +hhmm or +hh; the
// fraction has one or more digits after "." or "," (only nanoseconds are kept). Years are
// 0000 to 9999; a second 60 (a leap second) counts as the next minute's first, as Unix time
// counts it. The whole text must be the time: whitespace is the caller's to trim.
class IsoTimeReader {
public:
    struct Time {
        // The written date and clock as seconds since 1970-01-01T00:00:00 on that calendar and
        // clock, as if it were UTC.
        std::int64_t wallClockSeconds = 0;
        std::uint32_t nanoseconds = 0;
        // East of UTC; nothing when the text says no zone (a date alone, or a time without
        // "Z" or an offset), so the caller chooses one.
        std::optional<int> offsetSeconds;

        friend bool operator==(const Time&, const Time&) = default;
    };

    static std::optional<Time> read(std::string_view text);
};

} // namespace stamplet
