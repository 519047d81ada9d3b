/*
 * Checks the way back from ISO text to an instant. Reading yields wall-clock seconds, nanoseconds
 * and an offset if the text had one; the instant is the wall clock minus that offset. Without an
 * offset, a zone has to supply it, which is ambiguous when clocks change, so that conversion has
 * its own table. The last test joins both paths: it writes generated instants as text, reads them
 * back and compares the seconds.
 */
#include "core/IsoTimeReader.h"

#include "FixedTimeZone.h"
#include "core/CivilCalendar.h"
#include "core/EpochParser.h"
#include "core/TimeTexts.h"
#include "core/WallClockTime.h"
#include "platform/posix/ZoneInfoDatabase.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>

namespace stamplet {
namespace {

// Counts the given fields as if they were UTC, with no zone applied. The same helper therefore
// serves for wall-clock values and for true Unix seconds: civil(2023, 11, 14, 22, 13, 20) is
// 1700000000.
std::int64_t civil(std::int64_t year, int month, int day, int hour = 0, int minute = 0,
                   int second = 0) {
    return CivilCalendar::daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
           second;
}

struct ReadCase {
    const char* text;
    std::int64_t wallClock;
    std::uint32_t nanoseconds;
    // Empty when the text names no offset, which differs from 0 for Z or -00:00.
    std::optional<int> offset;
};

TEST(IsoTimeReaderTest, ReadsTheFormsOfIsoAndRfc3339) {
    // The fraction is scaled to nine digits, so ",5" is 500000000 ns, and a tenth digit is dropped
    // rather than rounded. An offset may omit its colon or its minutes: "-03" is -10800. The wall
    // clock is stored as written, before the offset is taken off. A date alone means midnight with
    // no offset.
    const ReadCase cases[] = {
        {"2023-11-14T22:13:20Z", civil(2023, 11, 14, 22, 13, 20), 0, 0},
        {"2023-11-14t22:13:20z", civil(2023, 11, 14, 22, 13, 20), 0, 0},
        {"2023-11-14 22:13:20Z", civil(2023, 11, 14, 22, 13, 20), 0, 0},
        {"2023-11-14T22:13:20.500Z", civil(2023, 11, 14, 22, 13, 20), 500000000, 0},
        {"2023-11-14T22:13:20,5Z", civil(2023, 11, 14, 22, 13, 20), 500000000, 0},
        {"2023-11-14T22:13:20.123456789Z", civil(2023, 11, 14, 22, 13, 20), 123456789, 0},
        {"2023-11-14T22:13:20.1234567891Z", civil(2023, 11, 14, 22, 13, 20), 123456789, 0},
        {"2023-11-15T03:43:20+05:30", civil(2023, 11, 15, 3, 43, 20), 0, 19800},
        {"2023-11-15T03:43:20+0530", civil(2023, 11, 15, 3, 43, 20), 0, 19800},
        {"2023-11-14T19:13:20-03", civil(2023, 11, 14, 19, 13, 20), 0, -10800},
        {"2023-11-14T22:13:20-00:00", civil(2023, 11, 14, 22, 13, 20), 0, 0},
        {"2023-11-14T22:13Z", civil(2023, 11, 14, 22, 13), 0, 0},
        {"2023-11-14T22:13:20", civil(2023, 11, 14, 22, 13, 20), 0, std::nullopt},
        {"2023-11-14", civil(2023, 11, 14), 0, std::nullopt},
        {"2024-02-29", civil(2024, 2, 29), 0, std::nullopt},
        {"2000-02-29T00:00:00Z", civil(2000, 2, 29), 0, 0},
        {"0000-01-01T00:00:00Z", civil(0, 1, 1), 0, 0},
        {"9999-12-31T23:59:59Z", civil(9999, 12, 31, 23, 59, 59), 0, 0},
        {"1969-12-31T23:59:59Z", -1, 0, 0},
        // A leap second is the next minute's first second, as Unix time counts it.
        {"2016-12-31T23:59:60Z", civil(2017, 1, 1), 0, 0},
    };
    for (const auto& [text, wallClock, nanoseconds, offset] : cases) {
        SCOPED_TRACE(text);
        const auto time = IsoTimeReader::read(text);
        ASSERT_TRUE(time);
        EXPECT_EQ(time->wallClockSeconds, wallClock);
        EXPECT_EQ(time->nanoseconds, nanoseconds);
        EXPECT_EQ(time->offsetSeconds, offset);
    }
}

TEST(IsoTimeReaderTest, RefusesWhatIsNoSuchTime) {
    // The whole text must match, so spaces at either end or leftover characters refuse it. Some
    // rows sit just past an accepted limit: second 61 where 60 is read, February 29 in 2100 where
    // 2000 has one, offset hour 24 and offset minute 60. A fraction needs seconds before it and at
    // least one digit. Full-width digits and a no-break space do not count as their ASCII forms.
    const char* refused[] = {"",
                             "now",
                             "1700000000",
                             "2023-11-14T",
                             "2023-11-14T22",
                             "2023-11-14T22:13:",
                             "2023-11-14T22:13:20.",
                             "2023-11-14T22:13:20.Z",
                             "2023-11-14T22:13.5Z",
                             "2023-11-14T22:13:20ZZ",
                             "2023-11-14T22:13:20 Z",
                             "2023-11-14T22:13:20+5:30",
                             "2023-11-14T22:13:20+05:3",
                             "2023-11-14T22:13:20+05:30:00",
                             "2023-11-14T22:13:20+24:00",
                             "2023-11-14T22:13:20+05:60",
                             "2023-11-14T24:00:00Z",
                             "2023-11-14T22:60:00Z",
                             "2023-11-14T22:13:61Z",
                             "2023-02-29",
                             "2100-02-29",
                             "2023-13-01",
                             "2023-00-10",
                             "2023-11-00",
                             "2023-11-31",
                             "23-11-14",
                             "20231114",
                             "2023-11-14T221320Z",
                             "+2023-11-14",
                             "12023-11-14",
                             "2023-1-14",
                             "2023-11-14X22:13:20Z",
                             " 2023-11-14",
                             "2023-11-14 ",
                             "２０２３-11-14",
                             "2023-11-14T22:13:20\xC2\xA0Z"};
    for (const char* text : refused)
        EXPECT_FALSE(IsoTimeReader::read(text)) << text;
}

// A wall clock that jumps forward skips an hour and falls back through another twice.
TEST(WallClockTimeTest, SkippedTimesTakeTheOffsetBeforeAndRepeatedOnesTheFirst) {
    class Berlin2023 : public TimeZoneSource {
    public:
        LocalOffset offsetAt(std::int64_t at) const override {
            LocalOffset offset;
            // The argument is in UTC, and both changes happen at 01:00 UTC. The range is
            // half-open: the first instant of summer already has 7200, and the first after it has
            // 3600.
            const bool summer = at >= civil(2023, 3, 26, 1) && at < civil(2023, 10, 29, 1);
            offset.seconds = summer ? 7200 : 3600;
            return offset;
        }
    };
    const Berlin2023 berlin;
    struct Case {
        std::int64_t wallClock;
        std::int64_t utc;
    };
    // In March 02:30 is skipped; taking the earlier offset of 3600 gives 01:30 UTC. In October
    // 02:30 occurs at 00:30 and again at 01:30 UTC, and the first, with 7200, is expected. The
    // rows around them check that the neighbouring times are unaffected.
    const Case cases[] = {
        {civil(2023, 3, 26, 1, 59, 59), civil(2023, 3, 26, 0, 59, 59)},
        {civil(2023, 3, 26, 2, 30), civil(2023, 3, 26, 1, 30)}, // never shown: 03:30 CEST
        {civil(2023, 3, 26, 3), civil(2023, 3, 26, 1)},
        {civil(2023, 7, 1, 12), civil(2023, 7, 1, 10)},
        {civil(2023, 10, 29, 1, 59, 59), civil(2023, 10, 28, 23, 59, 59)},
        {civil(2023, 10, 29, 2, 30), civil(2023, 10, 29, 0, 30)}, // twice: the CEST one
        {civil(2023, 10, 29, 3), civil(2023, 10, 29, 2)},
        {civil(2023, 12, 1), civil(2023, 11, 30, 23)},
    };
    for (const auto& [wallClock, expected] : cases)
        EXPECT_EQ(WallClockTime::toUnixSeconds(wallClock, berlin), expected) << wallClock;
    const testing::FixedTimeZone kolkata(19800, "IST");
    EXPECT_EQ(WallClockTime::toUnixSeconds(civil(2023, 11, 15, 3, 43, 20), kolkata), 1700000000);
}

// What decode writes, read back, is the instant it was made from: in UTC and in real zones,
// with their offsets; and written without its offset, the zone's wall clock gives the instant
// back (the first of the two when the clock showed it twice).
TEST(IsoTimeReaderTest, ReadsBackWhatDecodeWritesOverGeneratedInstants) {
    // The list mixes both hemispheres, whose summer times fall in opposite halves of the year,
    // with a 45-minute offset in Kathmandu and a half-hour clock change on Lord Howe.
    const char* zones[] = {"Europe/Berlin",  "America/New_York",    "Australia/Sydney",
                           "Asia/Kathmandu", "Australia/Lord_Howe", "America/Santiago"};
    const ZoneInfoDatabase database("/usr/share/zoneinfo");
    // The fixed seed makes a failure repeatable with the same standard library; how the
    // distribution maps the generator's output may differ between libraries.
    std::mt19937_64 random(1700000000);
    std::uniform_int_distribution<std::int64_t> milliseconds(
        static_cast<std::int64_t>(EpochParser::minDate) * 1000,
        static_cast<std::int64_t>(EpochParser::maxDate) * 1000);
    for (int i = 0; i < 20000; ++i) {
        const std::int64_t count = milliseconds(random);
        // With milliseconds every other time, as the recognizer gives them.
        const ParsedEpoch value = i % 2 == 0
                                      ? ParsedEpoch{static_cast<double>(count / 1000), false}
                                      : ParsedEpoch{static_cast<double>(count) / 1000.0, true};
        // The comparison uses what is displayed, not count, because even rounds drop the
        // milliseconds through integer division.
        const std::int64_t shown = displayedMilliseconds(value);
        const std::int64_t seconds = shown / 1000;
        const auto utc = IsoTimeReader::read(isoString(value));
        ASSERT_TRUE(utc) << isoString(value);
        ASSERT_EQ(utc->wallClockSeconds - *utc->offsetSeconds, seconds);
        // For example, 123 ms must be read as 123000000 ns.
        ASSERT_EQ(utc->nanoseconds, static_cast<std::uint32_t>(shown % 1000) * 1000000U);

        const char* name = zones[static_cast<std::size_t>(i) % std::size(zones)];
        const TimeZoneSource* zone = database.zone(name);
        // The zones come from the host's files; when one is absent the round ends here, after its
        // UTC check.
        if (zone == nullptr)
            continue;
        const std::string text = TimeTexts::copied(value, zone);
        const auto zoned = IsoTimeReader::read(text);
        ASSERT_TRUE(zoned) << text;
        ASSERT_EQ(zoned->wallClockSeconds - *zoned->offsetSeconds, seconds) << text;

        // This drops the offset just read and lets the zone find it again. For the second 02:30 of
        // Berlin's change on 2023-10-29, 01:30 UTC, the result is 00:30 UTC, so a difference is
        // allowed only under the checks below.
        const std::int64_t fromWallClock =
            WallClockTime::toUnixSeconds(zoned->wallClockSeconds, *zone);
        if (fromWallClock != seconds) {
            // The clock showed this time twice: the first is earlier, with the same face.
            const std::string first =
                TimeTexts::copied(ParsedEpoch{static_cast<double>(fromWallClock), false}, zone);
            ASSERT_LT(fromWallClock, seconds) << name << " " << text;
            // The first 19 characters are the date and time down to the second. They leave out the
            // offset, which differs between the two passes, and the fraction, which first never
            // has.
            ASSERT_EQ(first.substr(0, 19), text.substr(0, 19)) << name << " " << first;
        }
    }
}

} // namespace
} // namespace stamplet
