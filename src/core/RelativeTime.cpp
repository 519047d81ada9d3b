#include "core/RelativeTime.h"

#include "core/Translation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace stamplet {

namespace {

// Each direction of each unit is a whole text of its own: languages put the count, the unit and
// the word for the direction in their own order and case ("vor 3 Jahren", "il y a 3 ans").
struct Unit {
    double seconds;
    TranslatablePlural ago;
    TranslatablePlural ahead;
};

constexpr double secondsPerYear = 365.2425 * 86400;
constexpr double largestCount = 1e15;

constexpr std::array<Unit, 6> units = {{
    {secondsPerYear, STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n years ago", "%n year ago"),
     STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "in %n years", "in %n year")},
    {secondsPerYear / 12,
     STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n months ago", "%n month ago"),
     STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "in %n months", "in %n month")},
    {86400, STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n days ago", "%n day ago"),
     STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "in %n days", "in %n day")},
    {3600, STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n hours ago", "%n hour ago"),
     STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "in %n hours", "in %n hour")},
    {60, STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n minutes ago", "%n minute ago"),
     STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "in %n minutes", "in %n minute")},
    {1, STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "%n seconds ago", "%n second ago"),
     STAMPLET_TRANSLATE_N_NOOP("RelativeTime", "in %n seconds", "in %n second")},
}};

//: Less than a second away from the current time
constexpr TranslatableText nowText = STAMPLET_TRANSLATE_NOOP("RelativeTime", "now");

} // namespace

std::string RelativeTime::describe(double instant, double now, const Translator& translator) {
    const double distance = instant - now;
    const double magnitude = std::fabs(distance);
    for (const Unit& unit : units) {
        if (!(magnitude >= unit.seconds))
            continue;
        // Far beyond any recognised instant the count is capped, never undefined.
        const auto count =
            static_cast<std::int64_t>(std::min(std::floor(magnitude / unit.seconds), largestCount));
        return Translation::plural(translator, distance < 0 ? unit.ago : unit.ahead, count);
    }
    return Translation::text(translator, nowText);
}

} // namespace stamplet
