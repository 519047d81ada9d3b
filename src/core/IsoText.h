#pragma once

#include "core/ParsedEpoch.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace stamplet {

// The one display form: 2023-11-14T22:13:20Z, or 2023-11-14T22:13:20.500Z with sub-seconds.
// Milliseconds are truncated, never rounded up.
std::string isoString(const ParsedEpoch& parsed);

inline constexpr std::size_t maxIsoStringLength = 24;
// The same text written into `out` (room for maxIsoStringLength), without allocating; returns
// its length. For loops that display many instants.
std::size_t writeIsoString(const ParsedEpoch& parsed, char* out);

inline constexpr std::size_t maxIsoStringWithOffsetLength = 29;
// The wall-clock form at a UTC offset: 2023-11-15T03:43:20+05:30 or 2023-11-15T03:43:20.500+05:30.
// The offset is written in whole minutes (every offset in use since 1970 is).
std::size_t writeIsoStringWithOffset(const ParsedEpoch& parsed, int offsetSeconds, char* out);

// The instant as whole milliseconds since 1970, the same truncation the display text makes.
std::int64_t displayedMilliseconds(const ParsedEpoch& parsed);

} // namespace stamplet
