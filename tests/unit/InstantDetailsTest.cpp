/*
 * Checks the list of text lines that describes one parsed timestamp: its kind, the local time in a
 * given zone, the distance from a given clock, then other readings of the same digits. The zone is
 * a fixed offset and the current time is an argument, so the expected texts depend on neither the
 * host's zone nor its clock. The order of the lines is tested too, since several checks pick a
 * line by its index.
 */
#include "core/InstantDetails.h"

#include "FixedTimeZone.h"
#include "core/EnglishTranslator.h"
#include "core/EpochParser.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using FixedZone = testing::FixedTimeZone;

const EnglishTranslator english;

std::chrono::system_clock::time_point at(std::int64_t seconds) {
    return std::chrono::system_clock::time_point{std::chrono::seconds{seconds}};
}

TEST(InstantDetailsTest, KindLocalTimeDistanceAndOtherReadings) {
    const FixedZone kolkata(19800, "IST");
    const InstantDetails details(kolkata, english);

    const auto seconds = EpochParser::parse("1700000000");
    ASSERT_TRUE(seconds);
    EXPECT_EQ(
        details.lines(*seconds, at(1700000000 + 3 * 3600 + 5)),
        (std::vector<std::string>{"Kind: Unix seconds", "Local: 2023-11-15T03:43:20+05:30 (IST)",
                                  "When: 3 hours ago"}));

    // Read as a Snowflake id, these digits shifted right by 22 bits leave 405311584472 ms, to
    // which each service's epoch is added: Twitter's lands in 2023, Discord's in 2027. The clock
    // given is about 3.3 years before the first reading, hence "in 3 years".
    const auto nanoseconds = EpochParser::parse("1700000000000000000");
    ASSERT_TRUE(nanoseconds);
    EXPECT_EQ(details.lines(*nanoseconds, at(1590000000)),
              (std::vector<std::string>{
                  "Kind: Snowflake id (Twitter epoch)",
                  "Local: 2023-09-08T09:45:59.129+05:30 (IST)",
                  "When: in 3 years",
                  "Or as Unix nanoseconds: 2023-11-14T22:13:20.000Z",
                  "Or as Snowflake id (Discord epoch): 2027-11-05T02:33:04.472Z",
              }));
}

TEST(InstantDetailsTest, RelativeTimeFollowsTheClockItIsGiven) {
    const FixedZone utc(0, "UTC");
    const InstantDetails details(utc, english);
    const ParsedEpoch parsed{1700000000.0, false};
    EXPECT_EQ(details.lines(parsed, at(1700000000)).at(2), "When: now");
    EXPECT_EQ(details.lines(parsed, at(1700000000 - 120)).at(2), "When: in 2 minutes");
    EXPECT_EQ(details.lines(parsed, at(1700000000 + 2 * 86400)).at(2), "When: 2 days ago");
}

TEST(InstantDetailsTest, UtcLineWhenTheTitleShowsAnotherZone) {
    const FixedZone kolkata(19800, "IST");
    const InstantDetails details(kolkata, english);
    const ParsedEpoch parsed{1700000000.5, true};
    // Passing true puts the UTC line at index 1 and moves Local to 2; with false Local is back at
    // 1.
    const std::vector<std::string> lines = details.lines(parsed, at(1700000000), true);
    ASSERT_GE(lines.size(), 3U);
    EXPECT_EQ(lines[0], "Kind: Unix seconds");
    EXPECT_EQ(lines[1], "UTC: 2023-11-14T22:13:20.500Z");
    EXPECT_EQ(lines[2], "Local: 2023-11-15T03:43:20.500+05:30 (IST)");
    EXPECT_EQ(details.lines(parsed, at(1700000000), false).at(1),
              "Local: 2023-11-15T03:43:20.500+05:30 (IST)");
}

} // namespace
} // namespace stamplet
