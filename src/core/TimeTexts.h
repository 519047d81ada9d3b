#pragma once

#include "core/IsoText.h"
#include "core/ParsedEpoch.h"
#include "core/ports/TimeZoneSource.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace stamplet {

// The texts in which a recognised instant is shown and copied: the ISO text in UTC, or in a
// zone with the zone's offset at that instant (daylight-saving time included), so
// 2023-11-15T03:43:20+05:30 for 2023-11-14T22:13:20Z in Asia/Kolkata.
class TimeTexts {
public:
    static constexpr std::size_t maxInZoneLength = maxIsoStringWithOffsetLength;
    // The zone's name as the tray item and the pill add it: a space and up to 6 letters.
    static constexpr std::size_t maxShownLength = maxInZoneLength + 7;

    // The ISO text in the zone into `out` (room for maxInZoneLength); returns its length and,
    // in `offset`, the zone's offset and name that it used.
    static std::size_t writeInZone(const ParsedEpoch& parsed, const TimeZoneSource& zone, char* out,
                                   LocalOffset& offset);

    // What a click copies: the ISO text in UTC when there is no zone, else in the zone.
    static std::string copied(const ParsedEpoch& parsed, const TimeZoneSource* zone);

    // What the tray item and the pill show: the copied text, followed in a zone by the zone's
    // abbreviation when it is a word ("IST", "CEST"; not "+0530", which repeats the offset).
    static std::string shown(const ParsedEpoch& parsed, const TimeZoneSource* zone);
    // The same into `out` (room for maxShownLength), without allocating; returns its length.
    static std::size_t writeShown(const ParsedEpoch& parsed, const TimeZoneSource* zone, char* out);

    // Whether an abbreviation is a word worth showing: 2 to 6 ASCII letters.
    static bool isWordAbbreviation(std::string_view name);

    // The whole seconds of the displayed instant, toward the past; the second whose offset
    // applies to the text.
    static std::int64_t displayedSeconds(const ParsedEpoch& parsed);
};

} // namespace stamplet
