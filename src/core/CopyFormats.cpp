/*
 * Turns a parsed value or the current time into the text to copy. For the current time, nowText
 * floors the clock to milliseconds, answers the two plain counts itself and passes the other forms
 * on to text, which takes the ISO texts from helpers and has httpDate build the HTTP date.
 * Flooring rather than truncating keeps times before 1970 on the right second and day.
 */
#include "core/CopyFormats.h"

#include "core/CivilCalendar.h"
#include "core/IsoText.h"
#include "core/TimeTexts.h"

#include <cstdio>

namespace stamplet {

namespace {

// English whatever the locale, since the HTTP date is a fixed form; indexed by weekday(), so
// Sunday comes first.
constexpr const char* weekdayNames[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr const char* monthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

} // namespace

std::string CopyFormats::httpDate(std::int64_t unixSeconds) {
    const std::int64_t days = CivilCalendar::floorDivide(unixSeconds, 86400);
    // Floored days keep this within 0 to 86399: second -1 is day -1 with 86399 left over, written
    // as Wed, 31 Dec 1969 23:59:59 GMT.
    const std::int64_t secondOfDay = unixSeconds - days * 86400;
    const CivilCalendar::Date date = CivilCalendar::civilFromDays(days);
    // Four-digit years only, as the form has them; Stamplet's instants lie in 2001 to 2099.
    const long long year = date.year < 0 ? 0 : (date.year > 9999 ? 9999 : date.year);
    // The clamped year keeps the text at 29 characters plus the terminating zero, so it fits and
    // length counts the whole text.
    char text[32];
    const int length =
        std::snprintf(text, sizeof text, "%s, %02d %s %04lld %02d:%02d:%02d GMT",
                      weekdayNames[CivilCalendar::weekday(days)], date.day,
                      monthNames[date.month - 1], year, static_cast<int>(secondOfDay / 3600),
                      static_cast<int>(secondOfDay / 60 % 60), static_cast<int>(secondOfDay % 60));
    return std::string(text, static_cast<std::size_t>(length));
}

std::string CopyFormats::text(CopyFormat format, const ParsedEpoch& parsed,
                              const TimeZoneSource& zone) {
    switch (format) {
    case CopyFormat::IsoUtc:
        return isoString(parsed);
    case CopyFormat::IsoInZone:
        return TimeTexts::copied(parsed, &zone);
    case CopyFormat::UnixSeconds:
        return std::to_string(TimeTexts::displayedSeconds(parsed));
    case CopyFormat::UnixMilliseconds:
        return std::to_string(displayedMilliseconds(parsed));
    // Leaves the switch for the return below it, so that the function ends in a result on every
    // path.
    case CopyFormat::HttpDate:
        break;
    }
    return httpDate(TimeTexts::displayedSeconds(parsed));
}

std::string CopyFormats::nowText(CopyFormat format, std::chrono::system_clock::time_point now,
                                 const TimeZoneSource& zone) {
    const auto milliseconds =
        std::chrono::floor<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Whole milliseconds, as an exact double; the ISO forms show whole seconds.
    const bool whole = format == CopyFormat::IsoUtc || format == CopyFormat::IsoInZone;
    const auto seconds = CivilCalendar::floorDivide(milliseconds, 1000);
    const ParsedEpoch value{
        whole ? static_cast<double>(seconds) : static_cast<double>(milliseconds) / 1000.0, !whole};
    // Answered from the integer count, without a detour through the double in value.
    if (format == CopyFormat::UnixMilliseconds)
        return std::to_string(milliseconds);
    if (format == CopyFormat::UnixSeconds)
        return std::to_string(seconds);
    return text(format, value, zone);
}

} // namespace stamplet
