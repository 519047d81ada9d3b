#include "core/InstantDetails.h"

#include "core/IsoText.h"
#include "core/RelativeTime.h"

namespace stamplet {

namespace {

double secondsSinceEpoch(std::chrono::system_clock::time_point now) {
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

} // namespace

std::string InstantDetails::localText(const ParsedEpoch& parsed) const {
    const std::int64_t milliseconds = displayedMilliseconds(parsed);
    const std::int64_t wholeSeconds =
        milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0); // toward the past
    const LocalOffset offset = zone_.offsetAt(wholeSeconds);
    char text[maxIsoStringWithOffsetLength];
    std::string local(text, writeIsoStringWithOffset(parsed, offset.seconds, text));
    if (!offset.name().empty())
        local.append(" (").append(offset.name()).append(")");
    return local;
}

std::vector<std::string> InstantDetails::lines(const ParsedEpoch& parsed,
                                               std::chrono::system_clock::time_point now,
                                               bool titleInZone) const {
    std::vector<std::string> result;
    result.push_back("Kind: " + std::string(kindName(parsed.kind)));
    // The title shows the time in a zone; UTC is always one look away.
    if (titleInZone)
        result.push_back("UTC: " + isoString(parsed));
    result.push_back("Local: " + localText(parsed));
    result.push_back("When: " + RelativeTime::describe(parsed.date, secondsSinceEpoch(now)));
    for (const OtherReading& other : parsed.otherReadings()) {
        const ParsedEpoch reading{other.date, true, other.kind};
        result.push_back("Or as " + std::string(kindName(other.kind)) + ": " + isoString(reading));
    }
    return result;
}

} // namespace stamplet
