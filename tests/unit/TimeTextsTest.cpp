/*
 * Checks the texts made from a parsed epoch value: with a zone's offset, with or without its
 * abbreviation, and in each form offered for copying. Most cases start as typed digits that go
 * through EpochParser by way of parsed(), so a parser change can fail them too. Fixed zones stand
 * in for the system's, which keeps the expected strings the same on every machine. The later tests
 * turn to CopyFormats, first with parsed values and then with a clock reading.
 */
#include "core/TimeTexts.h"

#include "FixedTimeZone.h"
#include "core/CopyFormats.h"
#include "core/EpochParser.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>

namespace stamplet {
namespace {

using testing::FixedTimeZone;

// A text that does not parse fails the test without ending it: EXPECT_TRUE records the failure and
// names the text, and the default value lets the remaining cases run.
ParsedEpoch parsed(const char* text) {
    const auto value = EpochParser::parse(text);
    EXPECT_TRUE(value) << text;
    return value.value_or(ParsedEpoch{});
}

// The offset is in seconds east of UTC: 19800 is 5 * 3600 + 30 * 60, written +05:30, and zones
// west of UTC are negative. The two expected texts differ just where the abbreviation is a word,
// which the shown text adds after a space.
struct ZonedCase {
    const char* text;
    int offset;
    const char* abbreviation;
    const char* copied;
    const char* shown;
};

TEST(TimeTextsTest, CopiedAndShownTextsInAZone) {
    const ZonedCase cases[] = {
        {"1700000000", 19800, "IST", "2023-11-15T03:43:20+05:30", "2023-11-15T03:43:20+05:30 IST"},
        {"1700000000500", -18000, "EST", "2023-11-14T17:13:20.500-05:00",
         "2023-11-14T17:13:20.500-05:00 EST"},
        // Numbers for names say what the offset says; they are left out.
        {"1700000000", 20700, "+0545", "2023-11-15T03:58:20+05:45", "2023-11-15T03:58:20+05:45"},
        {"1700000000", -10800, "-03", "2023-11-14T19:13:20-03:00", "2023-11-14T19:13:20-03:00"},
        {"1700000000", 36000, "ChST", "2023-11-15T08:13:20+10:00",
         "2023-11-15T08:13:20+10:00 ChST"},
        {"1700000000", 0, "UTC", "2023-11-14T22:13:20+00:00", "2023-11-14T22:13:20+00:00 UTC"},
        {"1700000000", 0, "", "2023-11-14T22:13:20+00:00", "2023-11-14T22:13:20+00:00"},
        // The window's ends, which a zone moves into another year.
        {"0978307200", -39600, "SST", "2000-12-31T13:00:00-11:00", "2000-12-31T13:00:00-11:00 SST"},
        {"4102444799", 50400, "+14", "2100-01-01T13:59:59+14:00", "2100-01-01T13:59:59+14:00"},
    };
    for (const auto& [text, offset, abbreviation, copied, shown] : cases) {
        SCOPED_TRACE(text);
        const FixedTimeZone zone(offset, abbreviation);
        EXPECT_EQ(TimeTexts::copied(parsed(text), &zone), copied);
        EXPECT_EQ(TimeTexts::shown(parsed(text), &zone), shown);
    }
}

// A null zone is allowed and gives no abbreviation to append, so both functions must agree with
// isoString. The inputs have 10, 13 and 19 digits, to cover values of different precision.
TEST(TimeTextsTest, WithoutAZoneTheTextsAreTheUtcDisplayText) {
    for (const char* text : {"1700000000", "1700000000500", "1700000000000000000"}) {
        const ParsedEpoch value = parsed(text);
        EXPECT_EQ(TimeTexts::copied(value, nullptr), isoString(value));
        EXPECT_EQ(TimeTexts::shown(value, nullptr), isoString(value));
    }
}

TEST(TimeTextsTest, TheOffsetIsTheOneOfTheDisplayedSecond) {
    // The zone answers by the instant: the whole second the text shows, toward the past.
    class ChangesAt : public TimeZoneSource {
    public:
        LocalOffset offsetAt(std::int64_t unixSeconds) const override {
            LocalOffset offset;
            // The offset jumps from one hour to two exactly at 1700000000, so the expected text
            // reveals which second was asked for.
            offset.seconds = unixSeconds < 1700000000 ? 3600 : 7200;
            return offset;
        }
    };
    const ChangesAt zone;
    // Half a millisecond before the change. Cut to the millisecond, the text shows second
    // 1699999999 and takes +01:00; rounding up would reach 1700000000 and give +02:00 with another
    // hour and day.
    EXPECT_EQ(TimeTexts::copied(ParsedEpoch{1699999999.9995, true}, &zone),
              "2023-11-14T23:13:19.999+01:00");
    EXPECT_EQ(TimeTexts::copied(ParsedEpoch{1700000000.0, true}, &zone),
              "2023-11-15T00:13:20.000+02:00");
}

TEST(TimeTextsTest, WordAbbreviations) {
    for (const char* word : {"IST", "CEST", "ChST", "AEDT", "HST", "UTC", "WITA"})
        EXPECT_TRUE(TimeTexts::isWordAbbreviation(word)) << word;
    // Refused here are the empty text, a single letter, signed numbers, a name of eight letters
    // and one with a space inside. Mixed case, as in ChST above, is accepted.
    for (const char* other : {"", "Z", "+0530", "-03", "+14", "LONGNAME", "C ST"})
        EXPECT_FALSE(TimeTexts::isWordAbbreviation(other)) << other;
}

// Every form of "Copy as", for a value with and without milliseconds.
TEST(CopyFormatsTest, EveryFormOfAValue) {
    const FixedTimeZone kolkata(19800, "IST");
    struct Case {
        const char* text;
        CopyFormat format;
        const char* copied;
    };
    // The same instant with and without a fraction shows which forms keep it: the ISO forms and
    // the milliseconds do, while Unix seconds and the HTTP date drop it.
    const Case cases[] = {
        {"1700000000", CopyFormat::IsoUtc, "2023-11-14T22:13:20Z"},
        {"1700000000", CopyFormat::IsoInZone, "2023-11-15T03:43:20+05:30"},
        {"1700000000", CopyFormat::UnixSeconds, "1700000000"},
        {"1700000000", CopyFormat::UnixMilliseconds, "1700000000000"},
        {"1700000000", CopyFormat::HttpDate, "Tue, 14 Nov 2023 22:13:20 GMT"},
        {"1700000000.5", CopyFormat::IsoUtc, "2023-11-14T22:13:20.500Z"},
        {"1700000000.5", CopyFormat::IsoInZone, "2023-11-15T03:43:20.500+05:30"},
        {"1700000000.5", CopyFormat::UnixSeconds, "1700000000"},
        {"1700000000.5", CopyFormat::UnixMilliseconds, "1700000000500"},
        {"1700000000.5", CopyFormat::HttpDate, "Tue, 14 Nov 2023 22:13:20 GMT"},
        // The millisecond the display text shows, also where the double falls just short.
        {"2160495055107", CopyFormat::UnixMilliseconds, "2160495055107"},
        {"2160495055107", CopyFormat::IsoUtc, "2038-06-18T17:30:55.107Z"},
        // A leap day, the first and the last day Stamplet shows.
        {"1709210096", CopyFormat::HttpDate, "Thu, 29 Feb 2024 12:34:56 GMT"},
        {"0978307200", CopyFormat::HttpDate, "Mon, 01 Jan 2001 00:00:00 GMT"},
        {"4102444799", CopyFormat::HttpDate, "Thu, 31 Dec 2099 23:59:59 GMT"},
        {"4102444799", CopyFormat::UnixSeconds, "4102444799"},
    };
    for (const auto& [text, format, copied] : cases)
        EXPECT_EQ(CopyFormats::text(format, parsed(text), kolkata), copied) << text;
}

TEST(CopyFormatsTest, TheCurrentTime) {
    const FixedTimeZone kolkata(19800, "IST");
    // One microsecond short of the next second, so any rounding up would show: the seconds must
    // stay at 1700000000 and the milliseconds end in 999. The ISO forms of the current time carry
    // no milliseconds, unlike those of a parsed value with a fraction.
    const std::chrono::system_clock::time_point now{std::chrono::microseconds{1700000000999999}};
    EXPECT_EQ(CopyFormats::nowText(CopyFormat::UnixSeconds, now, kolkata), "1700000000");
    EXPECT_EQ(CopyFormats::nowText(CopyFormat::UnixMilliseconds, now, kolkata), "1700000000999");
    EXPECT_EQ(CopyFormats::nowText(CopyFormat::IsoUtc, now, kolkata), "2023-11-14T22:13:20Z");
    EXPECT_EQ(CopyFormats::nowText(CopyFormat::IsoInZone, now, kolkata),
              "2023-11-15T03:43:20+05:30");
    EXPECT_EQ(CopyFormats::nowText(CopyFormat::HttpDate, now, kolkata),
              "Tue, 14 Nov 2023 22:13:20 GMT");
    // Before 1970 the count is toward the past too.
    const std::chrono::system_clock::time_point before{std::chrono::milliseconds{-1500}};
    // -1500 ms is -1.5 s, which rounds down to -2; plain integer division would cut toward zero
    // and give -1.
    EXPECT_EQ(CopyFormats::nowText(CopyFormat::UnixSeconds, before, kolkata), "-2");
}

} // namespace
} // namespace stamplet
