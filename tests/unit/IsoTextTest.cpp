/*
 * Checks how an instant held as a double of seconds becomes ISO text, in UTC or at an offset, and
 * how it becomes a millisecond count. The flag beside the seconds decides whether three fraction
 * digits are shown. Tables pin single cases, then two loops sweep the years 2001 to 2099 against
 * separately computed digits. The recurring difficulty is that a decimal fraction is rarely exact
 * in a double, so truncation must still return the millisecond the value was made from.
 */
#include "core/IsoText.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace stamplet {
namespace {

struct IsoCase {
    const char* name;
    ParsedEpoch parsed;
    const char* iso;
};

// Milliseconds are truncated, never rounded up.
void expectIsoString(const std::vector<IsoCase>& cases) {
    for (const auto& [name, parsed, iso] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(isoString(parsed), iso);
    }
}

TEST(IsoStringTest, RendersUtcWithTruncatedMilliseconds) {
    // Two rows limit the rounding tolerance from both sides. 2160495055107 / 1000.0 is stored
    // slightly low and times 1000 gives about 2160495055106.9998, which must still show 107.
    // 1700000000.1229996 is less than 0.0005 ms below the next millisecond and must stay at 122.
    // Before 1970 the value goes down to the earlier millisecond, so -0.5 is second -1 plus 500
    // ms. The row for 2100 lies past the "maximum" row, and a wrong leap day there would show
    // February 29.
    expectIsoString(
        {IsoCase{"wholeSeconds", {1700000000.0, false}, "2023-11-14T22:13:20Z"},
         IsoCase{"half", {1700000000.5, true}, "2023-11-14T22:13:20.500Z"},
         IsoCase{"truncatesNeverRoundsUp", {1700000000.9999, true}, "2023-11-14T22:13:20.999Z"},
         IsoCase{"wholeSecondShowsZeroFraction",
                 {1700000000000 / 1000.0, true},
                 "2023-11-14T22:13:20.000Z"},
         IsoCase{"minimum", {978307200.0, false}, "2001-01-01T00:00:00Z"},
         IsoCase{"minimumWithFraction", {978307200.0, true}, "2001-01-01T00:00:00.000Z"},
         IsoCase{"maximum", {4102444799.0, false}, "2099-12-31T23:59:59Z"},
         IsoCase{"maximumLastMillisecond", {4102444799.999, true}, "2099-12-31T23:59:59.999Z"},
         IsoCase{"millisecondCountThatMultipliesBackShort",
                 {2160495055107 / 1000.0, true},
                 "2038-06-18T17:30:55.107Z"},
         IsoCase{"microsecondReading", {1700000000.123456, true}, "2023-11-14T22:13:20.123Z"},
         IsoCase{
             "justBelowNextMillisecond", {1700000000.1229996, true}, "2023-11-14T22:13:20.122Z"},
         IsoCase{"leapDay2096", {3981355200.0, false}, "2096-02-29T12:00:00Z"},
         IsoCase{"noLeapDayIn2100", {4107542400.0, false}, "2100-03-01T00:00:00Z"},
         IsoCase{"epoch", {0.0, true}, "1970-01-01T00:00:00.000Z"},
         IsoCase{"beforeEpoch", {-0.5, true}, "1969-12-31T23:59:59.500Z"}});
}

// Every millisecond count divided by 1000.0 must display that same count; checked over a
// spread of counts across the window, which the four recognizers of millisecond counts produce.
TEST(IsoStringTest, MillisecondCountsDisplayThemselves) {
    const std::int64_t first = 978307200000;
    const std::int64_t last = 4102444799999;
    // The loop advances by step * 37 = 293003037 ms, about 3.4 days. Its remainder by 1000 is 37,
    // which shares no factor with 1000, so 1000 successive counts show each millisecond value
    // once; the window holds more than ten such rounds.
    const std::int64_t step = 7919 * 1000 + 1; // prime seconds plus one, to visit every remainder
    for (std::int64_t count = first; count <= last; count += step * 37) {
        const std::string iso = isoString(ParsedEpoch{static_cast<double>(count) / 1000.0, true});
        // Adding 1000 and dropping the first digit keeps leading zeros: 7 becomes "1007", then
        // "007".
        const auto expected = std::to_string(count % 1000 + 1000).substr(1);
        // The date, time and dot fill indexes 0 to 19, so the milliseconds start at 20.
        ASSERT_EQ(iso.substr(20, 3), expected) << count;
    }
}

// The calendar fields from an independent computation (std::chrono's civil calendar and printf)
// for every day of the window, at the first and last seconds of the day and at the millisecond
// edges, in the forms the recognizers make: whole seconds, millisecond counts divided by 1000.0
// and microsecond counts divided by 1000000.0.
TEST(IsoStringTest, EveryDayOfTheWindowAtEveryMillisecondEdge) {
    using namespace std::chrono;
    const std::int64_t firstDay = 978307200 / 86400;
    // Integer division gives day 47481, the last day itself, so the loop includes its end.
    const std::int64_t lastDay = 4102444799 / 86400;
    // One buffer serves every write below. A view into it must be compared before the next call
    // overwrites it.
    char text[maxIsoStringLength];
    for (std::int64_t day = firstDay; day <= lastDay; ++day) {
        const year_month_day date{sys_days{days{day}}};
        for (const std::int64_t secondOfDay : {0, 1, 43199, 86399}) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "%04d-%02u-%02uT%02d:%02d:%02d",
                          static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                          static_cast<unsigned>(date.day()), static_cast<int>(secondOfDay / 3600),
                          static_cast<int>(secondOfDay / 60 % 60),
                          static_cast<int>(secondOfDay % 60));
            const std::int64_t second = day * 86400 + secondOfDay;
            // snprintf left its terminator at index 19. Replacing it means expected is no longer a
            // C string, so the views below state their lengths.
            expected[19] = 'Z';
            ASSERT_EQ(
                std::string_view(text, writeIsoString({static_cast<double>(second), false}, text)),
                std::string_view(expected, 20));
            for (const std::int64_t millisecond : {0, 1, 499, 998, 999}) {
                const std::int64_t count = second * 1000 + millisecond;
                expected[19] = '.';
                expected[20] = static_cast<char>('0' + millisecond / 100);
                expected[21] = static_cast<char>('0' + millisecond / 10 % 10);
                expected[22] = static_cast<char>('0' + millisecond % 10);
                expected[23] = 'Z';
                const std::string_view full(expected, 24);
                const ParsedEpoch fromMilliseconds{static_cast<double>(count) / 1000.0, true};
                ASSERT_EQ(std::string_view(text, writeIsoString(fromMilliseconds, text)), full)
                    << count;
                // Microseconds must never reach the displayed digits: 499 ms + 999 us still shows
                // 499. The counts stay below 2^53, so the cast to double is exact and only the
                // division rounds.
                for (const std::int64_t microsecond : {0, 1, 999}) {
                    const ParsedEpoch fromMicroseconds{
                        static_cast<double>(count * 1000 + microsecond) / 1000000.0, true};
                    ASSERT_EQ(std::string_view(text, writeIsoString(fromMicroseconds, text)), full)
                        << count << " ms + " << microsecond << " us";
                }
            }
        }
    }
}

struct OffsetCase {
    const char* name;
    ParsedEpoch parsed;
    int offsetSeconds;
    const char* text;
};

TEST(IsoStringTest, WallClockFormAtAnOffset) {
    // The offset shifts the displayed clock and is then written as sign, hours and minutes; zero
    // gives +00:00 here, not Z. For -9000 the clock goes back 2 h 30 min to 19:43:20 and both
    // parts of -02:30 come from the magnitude. A shift can also change the date, even the year.
    const OffsetCase cases[] = {
        {"utc", {1700000000.0, false}, 0, "2023-11-14T22:13:20+00:00"},
        {"halfHourEast", {1700000000.0, false}, 19800, "2023-11-15T03:43:20+05:30"},
        {"west", {1700000000.5, true}, -18000, "2023-11-14T17:13:20.500-05:00"},
        {"quarterHourEast", {1700000000.0, false}, 20700, "2023-11-15T03:58:20+05:45"},
        {"acrossNewYear", {978307200.0, false}, -3600, "2000-12-31T23:00:00-01:00"},
        {"minutesWest", {1700000000.0, false}, -9000, "2023-11-14T19:43:20-02:30"},
    };
    for (const auto& [name, parsed, offset, expected] : cases) {
        SCOPED_TRACE(name);
        char text[maxIsoStringWithOffsetLength];
        EXPECT_EQ(std::string_view(text, writeIsoStringWithOffset(parsed, offset, text)), expected);
    }
}

// The count must agree with the text for the same value, including the downward step before 1970:
// -500 is the instant shown as 23:59:59.500.
TEST(IsoStringTest, DisplayedMillisecondsTruncateLikeTheText) {
    EXPECT_EQ(displayedMilliseconds({2160495055107 / 1000.0, true}), 2160495055107);
    EXPECT_EQ(displayedMilliseconds({1700000000.9999, true}), 1700000000999);
    EXPECT_EQ(displayedMilliseconds({1700000000.0, false}), 1700000000000);
    EXPECT_EQ(displayedMilliseconds({-0.5, true}), -500);
}

// Converting 1e300 or NaN directly to an integer is undefined in C++, and these values have no
// calendar date to compare, so only the length is checked: 19 characters of date and time, 4 more
// for a fraction, then 1 for Z or 6 for an offset. Each offset pushes its instant further out.
TEST(IsoStringTest, OutOfRangeInstantsStillGiveTheFixedForm) {
    EXPECT_EQ(isoString(ParsedEpoch{1e300, false}).size(), 20u);
    EXPECT_EQ(isoString(ParsedEpoch{-1e300, true}).size(), 24u);
    EXPECT_EQ(isoString(ParsedEpoch{std::numeric_limits<double>::quiet_NaN(), true}).size(), 24u);
    char text[maxIsoStringWithOffsetLength];
    EXPECT_EQ(writeIsoStringWithOffset(ParsedEpoch{1e300, false}, 50400, text), 25u);
    EXPECT_EQ(writeIsoStringWithOffset(ParsedEpoch{-1e300, true}, -43200, text), 29u);
}

} // namespace
} // namespace stamplet
