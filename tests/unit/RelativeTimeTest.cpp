/*
 * Checks that a time is described by its largest whole unit, cut down and never rounded up, in
 * both directions from a fixed "now".
 */
#include "core/RelativeTime.h"

#include "core/EnglishTranslator.h"

#include <gtest/gtest.h>

namespace stamplet {
namespace {

const EnglishTranslator english;

struct RelativeCase {
    double distance; // instant minus now, in seconds
    const char* text;
};

TEST(RelativeTimeTest, LargestWholeUnitInEitherDirection) {
    const double now = 1765000000.0;
    const double day = 86400;
    // The mean Gregorian year is 31556952 seconds, so a twelfth of it is about 30.44 days. Hence
    // 29 days are still days, and one second short of a year is 11 months.
    const double year = 365.2425 * day;
    const RelativeCase cases[] = {
        {0, "now"},
        {0.999, "now"},
        {-0.999, "now"},
        {1, "in 1 second"},
        {-1.5, "1 second ago"},
        {-59.9, "59 seconds ago"},
        {60, "in 1 minute"},
        {-3599, "59 minutes ago"},
        {2 * 3600 + 59, "in 2 hours"},
        {-(day - 1), "23 hours ago"},
        {-day, "1 day ago"},
        {29 * day, "in 29 days"},
        {year / 12, "in 1 month"},
        {-11 * year / 12 - day, "11 months ago"},
        {-3 * year - 7 * day, "3 years ago"},
        {-(year - 1), "11 months ago"},
        {75 * year, "in 75 years"},
    };
    for (const auto& [distance, text] : cases) {
        SCOPED_TRACE(distance);
        EXPECT_EQ(RelativeTime::describe(now + distance, now, english), text);
    }
}

} // namespace
} // namespace stamplet
