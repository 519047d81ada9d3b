/*
 * Walks a table of units from largest to smallest and words the distance in the first one that
 * fits, with the sign choosing "ago" or "in".
 */
#include "core/RelativeTime.h"

#include <array>
#include <cmath>
#include <string_view>

namespace stamplet {

namespace {

struct Unit {
    double seconds;
    std::string_view singular;
    std::string_view plural;
};

constexpr double secondsPerYear = 365.2425 * 86400;

constexpr std::array<Unit, 6> units = {{
    {secondsPerYear, "year", "years"},
    {secondsPerYear / 12, "month", "months"},
    {86400, "day", "days"},
    {3600, "hour", "hours"},
    {60, "minute", "minutes"},
    {1, "second", "seconds"},
}};

} // namespace

std::string RelativeTime::describe(double instant, double now) {
    const double distance = instant - now;
    const double magnitude = std::fabs(distance);
    for (const Unit& unit : units) {
        // The negated test also skips every unit for NaN, which then ends as "now", like distances
        // under one second.
        if (!(magnitude >= unit.seconds))
            continue;
        // An instant 7199 seconds ahead gives floor(1.9997) = 1, hence "in 1 hour".
        const double count = std::floor(magnitude / unit.seconds);
        std::string amount = std::to_string(static_cast<long long>(count)) + " " +
                             std::string(count == 1 ? unit.singular : unit.plural);
        return distance < 0 ? amount + " ago" : "in " + amount;
    }
    return "now";
}

} // namespace stamplet
