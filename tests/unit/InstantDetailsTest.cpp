#include "core/InstantDetails.h"

#include "FixedTimeZone.h"
#include "core/EnglishTranslator.h"
#include "core/EpochParser.h"
#include "platform/posix/SystemTimeZone.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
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

// Sets TZ for one test and puts the previous value back.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* zone) {
        if (const char* previous = std::getenv("TZ"))
            previous_ = previous;
        ::setenv("TZ", zone, 1);
        SystemTimeZone::reload();
    }
    ~ScopedTimeZone() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        SystemTimeZone::reload();
    }

private:
    std::optional<std::string> previous_;
};

bool zoneDatabaseHas(const char* zone) {
    return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / zone);
}

struct ZoneCase {
    const char* zone;
    const char* text;
    const char* local;
};

TEST(SystemTimeZoneTest, LocalTimeFromTheSystemZoneDatabase) {
    const ZoneCase cases[] = {
        {"Asia/Kolkata", "1700000000", "2023-11-15T03:43:20+05:30 (IST)"},
        {"America/New_York", "1700000000500", "2023-11-14T17:13:20.500-05:00 (EST)"},
        // Berlin switches to summer time at 2023-03-26T01:00:00Z.
        {"Europe/Berlin", "1679792399", "2023-03-26T01:59:59+01:00 (CET)"},
        {"Europe/Berlin", "1679792400", "2023-03-26T03:00:00+02:00 (CEST)"},
        {"Australia/Adelaide", "1700000000", "2023-11-15T08:43:20+10:30 (ACDT)"},
        {"UTC", "1700000000", "2023-11-14T22:13:20+00:00 (UTC)"},
    };
    for (const auto& [zone, text, local] : cases) {
        SCOPED_TRACE(zone);
        if (!zoneDatabaseHas(zone))
            GTEST_SKIP() << "no " << zone << " in /usr/share/zoneinfo";
        const ScopedTimeZone scoped(zone);
        const SystemTimeZone system;
        const auto parsed = EpochParser::parse(text);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(InstantDetails(system, english).localText(*parsed), local);
    }
}

TEST(SystemTimeZoneTest, NoZoneConfiguredIsUtc) {
    const ScopedTimeZone scoped(""); // an empty TZ names no zone
    const SystemTimeZone system;
    EXPECT_EQ(InstantDetails(system, english).localText({1700000000.0, false}),
              "2023-11-14T22:13:20+00:00 (UTC)");
}

} // namespace
} // namespace stamplet
