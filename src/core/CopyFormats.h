#pragma once

#include "core/ParsedEpoch.h"
#include "core/ports/TimeZoneSource.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <string>

namespace stamplet {

// The forms in which the tray menu copies a value or the current time.
enum class CopyFormat {
    IsoUtc,           // 2023-11-14T22:13:20Z (2023-11-14T22:13:20.500Z with milliseconds)
    IsoInZone,        // 2023-11-15T03:43:20+05:30
    UnixSeconds,      // 1700000000 (whole seconds, toward the past)
    UnixMilliseconds, // 1700000000500
    HttpDate,         // Tue, 14 Nov 2023 22:13:20 GMT (RFC 9110's IMF-fixdate, read by RFC 2822)
};

class CopyFormats {
public:
    // The forms of "Copy as", in the menu's order.
    static constexpr std::array<CopyFormat, 5> valueFormats = {
        CopyFormat::IsoUtc, CopyFormat::IsoInZone, CopyFormat::UnixSeconds,
        CopyFormat::UnixMilliseconds, CopyFormat::HttpDate};

    // The value in that form; the ISO text in the zone is the zone's, the others are UTC.
    static std::string text(CopyFormat format, const ParsedEpoch& parsed,
                            const TimeZoneSource& zone);
    // The current time in that form, to the whole millisecond (the ISO text to the second).
    static std::string nowText(CopyFormat format, std::chrono::system_clock::time_point now,
                               const TimeZoneSource& zone);

    // Unix seconds as the HTTP date form: "Tue, 14 Nov 2023 22:13:20 GMT".
    static std::string httpDate(std::int64_t unixSeconds);
};

} // namespace stamplet
