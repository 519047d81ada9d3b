#include "core/InstantDetails.h"

#include "core/IsoText.h"
#include "core/RelativeTime.h"
#include "core/TimeTexts.h"
#include "core/Translation.h"

namespace stamplet {

namespace {

double secondsSinceEpoch(std::chrono::system_clock::time_point now) {
    return std::chrono::duration<double>(now.time_since_epoch()).count();
}

//: What the copied text was read as: "Kind: Unix seconds"
constexpr TranslatableText kindLine = STAMPLET_TRANSLATE_NOOP("InstantDetails", "Kind: %1");
//: The instant in UTC, shown when the tray's title is in another zone:
//: "UTC: 2023-11-14T22:13:20Z"
constexpr TranslatableText utcLine = STAMPLET_TRANSLATE_NOOP("InstantDetails", "UTC: %1");
//: The instant in the user's time zone: "Local: 2023-11-15T03:43:20+05:30 (IST)"
constexpr TranslatableText localLine = STAMPLET_TRANSLATE_NOOP("InstantDetails", "Local: %1");
//: How far the instant is from now: "When: 3 years ago", "When: in 2 hours"
constexpr TranslatableText whenLine = STAMPLET_TRANSLATE_NOOP("InstantDetails", "When: %1");
//: Another reading of the same text, %1 its kind and %2 its instant in UTC:
//: "Or as Unix nanoseconds: 2023-11-14T22:13:20.000Z"
constexpr TranslatableText otherReadingLine =
    STAMPLET_TRANSLATE_NOOP("InstantDetails", "Or as %1: %2");

} // namespace

std::string InstantDetails::localText(const ParsedEpoch& parsed) const {
    LocalOffset offset;
    char text[TimeTexts::maxInZoneLength];
    std::string local(text, TimeTexts::writeInZone(parsed, zone_, text, offset));
    if (!offset.name().empty())
        local.append(" (").append(offset.name()).append(")");
    return local;
}

std::vector<std::string> InstantDetails::lines(const ParsedEpoch& parsed,
                                               std::chrono::system_clock::time_point now,
                                               bool titleInZone) const {
    const auto line = [this](const TranslatableText& pattern,
                             std::initializer_list<std::string_view> arguments) {
        return Translation::fill(Translation::text(translator_, pattern), arguments);
    };
    const auto name = [this](EpochKind kind) {
        return Translation::text(translator_, kindNameText(kind));
    };
    std::vector<std::string> result;
    result.push_back(line(kindLine, {name(parsed.kind)}));
    // The title shows the time in a zone; UTC is always one look away.
    if (titleInZone)
        result.push_back(line(utcLine, {isoString(parsed)}));
    result.push_back(line(localLine, {localText(parsed)}));
    result.push_back(
        line(whenLine, {RelativeTime::describe(parsed.date, secondsSinceEpoch(now), translator_)}));
    for (const OtherReading& other : parsed.otherReadings()) {
        const ParsedEpoch reading{other.date, true, other.kind};
        result.push_back(line(otherReadingLine, {name(other.kind), isoString(reading)}));
    }
    return result;
}

} // namespace stamplet
