/*
 * Checks the offset rules without touching the disk, from TZ strings read by PosixTimeZoneRule and
 * from zone file bytes read by TzifFile. Rules are asked for offsets on both sides of their
 * changes, directly and through the ZoneRules made from them, and the two must agree. File bytes
 * come from TzifBuilder, first intact and then with one thing spoiled at a time, to show what is
 * read and what is refused.
 */
#include "platform/posix/ZoneRules.h"

#include "TzifBuilder.h"
#include "core/CivilCalendar.h"
#include "platform/posix/PosixTimeZoneRule.h"
#include "platform/posix/TzifFile.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace stamplet {
namespace {

using testing::TzifBuilder;

// Instants before 1970 come out negative, which the comparison starting in 1950 relies on.
std::int64_t utc(std::int64_t year, int month, int day, int hour = 0, int minute = 0,
                 int second = 0) {
    return CivilCalendar::daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
           second;
}

// Joins seconds and name, as in "7200 CEST", so that one comparison covers both and a failure
// prints both.
std::string offsetText(const LocalOffset& offset) {
    return std::to_string(offset.seconds) + " " + std::string(offset.name());
}

// ---- POSIX rules (TZ and the zone files' closing line)

TEST(PosixTimeZoneRuleTest, ParsesTheFormsOfTzAndRefusesTheRest) {
    // Offsets in this notation count westwards: EST5 is five hours behind UTC and JST-9 nine hours
    // ahead. Angle brackets allow digits and signs in a name, and a change without a time happens
    // at 02:00.
    const char* valid[] = {"UTC0",
                           "EST5",
                           "JST-9",
                           "<+0530>-5:30",
                           "<-03>3",
                           "CET-1CEST,M3.5.0,M10.5.0/3",
                           "EST5EDT",
                           "NZST-12NZDT,M9.5.0,M4.1.0/3",
                           "<-02>2<-01>,M3.5.0/-1,M10.5.0/0",
                           "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1",
                           "EST5EDT4,0/0,J365/25",
                           "IST-2IDT,M3.4.4/26,M10.5.0",
                           "WART4WARST,J1/0,J365/25",
                           "AAA3BBB,J60/2,300/3"};
    for (const char* text : valid)
        EXPECT_TRUE(PosixTimeZoneRule::parse(text)) << text;
    // Most entries step just over one limit: a name shorter than three characters, 25 hours of
    // offset, month 13, week 6, weekday 7, J0 where Jn starts at 1, day 366 where n ends at 365,
    // 168 hours where 167 is the most, or 60 minutes. The rest lack a part or carry something left
    // over at the end.
    const char* invalid[] = {"",
                             "UTC",
                             "Nowhere/City",
                             "E5",
                             "<+05",
                             "<+0>5",
                             "EST25",
                             "EST5EDT,M3.2.0",
                             "EST5EDT,M13.2.0,M11.1.0",
                             "EST5EDT,M3.6.0,M11.1.0",
                             "EST5EDT,M3.2.7,M11.1.0",
                             "EST5EDT,J0,J365",
                             "EST5EDT,366,J365",
                             "EST5EDT,M3.2.0/168,M11.1.0",
                             "EST5EDT,M3.2.0,M11.1.0,",
                             "EST5:60",
                             "CET-1CEST,M3.5.0,M10.5.0/3x",
                             "../../etc/passwd"};
    for (const char* text : invalid)
        EXPECT_FALSE(PosixTimeZoneRule::parse(text)) << text;
}

struct RuleCase {
    // Left empty by the zone file cases further down, which use only the other two fields.
    const char* rule;
    std::int64_t at;
    // In the form offsetText gives, with seconds east of UTC, so the sign is the reverse of the
    // rule's: EST5 becomes "-18000 EST".
    const char* offset;
};

TEST(PosixTimeZoneRuleTest, OffsetsOnBothSidesOfEachChange) {
    // Changes are given in the local time in force just before them. In EST5EDT4,0/0,J365/25
    // summer time ends at 25:00 EDT on December 31, which is 05:00Z on January 1. The next year's
    // start, 00:00 EST on January 1, is that same instant, so no winter time is left between them.
    // Where a rule gives no summer offset it is one hour ahead of standard time, which makes BBB
    // -7200 beside AAA's -10800.
    const RuleCase cases[] = {
        // Central Europe: 02:00 CET on the last Sunday of March, 03:00 CEST on the last of October.
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2023, 3, 26, 0, 59, 59), "3600 CET"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2023, 3, 26, 1), "7200 CEST"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2023, 10, 29, 0, 59, 59), "7200 CEST"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2023, 10, 29, 1), "3600 CET"},
        // A fifth Sunday that a month does not have is its last: 2021-03-28.
        {"CET-1CEST,M3.5.0,M10.5.0/3", utc(2021, 3, 28, 1), "7200 CEST"},
        // The south: summer time spans the turn of the year.
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc(2023, 12, 31, 12), "39600 AEDT"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc(2024, 4, 6, 15, 59, 59), "39600 AEDT"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc(2024, 4, 6, 16), "36000 AEST"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc(2024, 10, 5, 15, 59, 59), "36000 AEST"},
        {"AEST-10AEDT,M10.1.0,M4.1.0/3", utc(2024, 10, 5, 16), "39600 AEDT"},
        // Times before midnight (RFC 8536's extension): Nuuk changes at -01:00 and -02:00.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", utc(2024, 3, 31, 0, 59, 59), "-7200 -02"},
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", utc(2024, 3, 31, 1), "-3600 -01"},
        // Times past the day: Israel at 26:00 of the Thursday before the last Sunday.
        {"IST-2IDT,M3.4.4/26,M10.5.0", utc(2024, 3, 28, 23, 59, 59), "7200 IST"},
        {"IST-2IDT,M3.4.4/26,M10.5.0", utc(2024, 3, 29, 0), "10800 IDT"},
        // Daylight-saving time all year.
        {"EST5EDT4,0/0,J365/25", utc(2030, 1, 1, 0), "-14400 EDT"},
        {"EST5EDT4,0/0,J365/25", utc(2030, 7, 1, 0), "-14400 EDT"},
        {"EST5EDT4,0/0,J365/25", utc(2030, 12, 31, 23, 59, 59), "-14400 EDT"},
        // Jn never counts February 29; n does. J60 is March 1, day 59 February 29 in 2024.
        {"AAA3BBB,J60/2,300/3", utc(2024, 3, 1, 4, 59, 59), "-10800 AAA"},
        {"AAA3BBB,J60/2,300/3", utc(2024, 3, 1, 5), "-7200 BBB"},
        {"CCC3DDD,59/2,300/3", utc(2024, 2, 29, 5), "-7200 DDD"},
        {"CCC3DDD,59/2,300/3", utc(2023, 3, 1, 5), "-7200 DDD"},
        // Names that are not letters, and offsets with minutes.
        {"<+0530>-5:30", utc(2023, 11, 14), "19800 +0530"},
        {"<+0545>-5:45", utc(2023, 11, 14), "20700 +0545"},
        // Without dates, the United States' rule: second Sunday of March, first of November.
        {"EST5EDT", utc(2023, 3, 12, 6, 59, 59), "-18000 EST"},
        {"EST5EDT", utc(2023, 3, 12, 7), "-14400 EDT"},
        {"EST5EDT", utc(2023, 11, 5, 6), "-18000 EST"},
    };
    for (const auto& [rule, at, offset] : cases) {
        // The rule and instant are attached to each failure, since many rows share one rule and
        // the text of the offset alone would not tell them apart.
        SCOPED_TRACE(std::string(rule) + " at " + std::to_string(at));
        const auto parsed = PosixTimeZoneRule::parse(rule);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(offsetText(parsed->offsetAt(at)), offset);
        // A zone made of the rule alone has it in its table to 2100 and asks it beyond.
        EXPECT_EQ(offsetText(ZoneRules::fromRule({}, *parsed).offsetAt(at)), offset);
    }
}

TEST(PosixTimeZoneRuleTest, ZoneFromARuleAgreesWithTheRuleForCenturies) {
    for (const char* text : {"CET-1CEST,M3.5.0,M10.5.0/3", "AEST-10AEDT,M10.1.0,M4.1.0/3",
                             "<-03>3<-02>,M3.5.0/-2,M10.5.0/-1", "EST5EDT4,0/0,J365/25",
                             "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        SCOPED_TRACE(text);
        const auto rule = PosixTimeZoneRule::parse(text);
        ASSERT_TRUE(rule);
        // The rule itself is the reference here. The run of about 250,000 instants per rule starts
        // before 1970 and goes on past 2100, so it covers negative times, the zone's table and the
        // handover from the table to the rule.
        const ZoneRules zone = ZoneRules::fromRule({}, *rule);
        // Every seven hours and a bit: each hour of the day in turn, near every change.
        for (std::int64_t at = utc(1950, 1, 1); at < utc(2150, 1, 1); at += 7 * 3600 + 61)
            ASSERT_EQ(zone.offsetAt(at), rule->offsetAt(at)) << at;
    }
}

// ---- Zone files

TzifBuilder berlinLike() {
    // A small file to vary: the second number of a transition is an index into types, so {…, 2}
    // switches to CEST. The listed transitions end in October 2020, and later instants depend on
    // the closing rule.
    TzifBuilder file;
    file.types = {{3208, false, "LMT"}, {3600, false, "CET"}, {7200, true, "CEST"}};
    file.transitions = {{-2422054408, 1}, {utc(2020, 3, 29, 1), 2}, {utc(2020, 10, 25, 1), 1}};
    file.footer = "CET-1CEST,M3.5.0,M10.5.0/3";
    return file;
}

TEST(TzifFileTest, ReadsTransitionsTypesAndTheClosingRule) {
    const auto zone = TzifFile::parse(berlinLike().build(), "Test/Berlin");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->zoneName(), "Test/Berlin");
    // A transition's own instant already has the new offset, and the second before it still has
    // the old one.
    const RuleCase cases[] = {
        {"", -2422054409, "3208 LMT"}, // before the first transition: the first type
        {"", -2422054408, "3600 CET"},
        {"", utc(2020, 3, 29, 0, 59, 59), "3600 CET"},
        {"", utc(2020, 3, 29, 1), "7200 CEST"},
        {"", utc(2020, 10, 25, 1), "3600 CET"},
        // After the last transition the rule goes on, into the table and beyond it.
        {"", utc(2023, 3, 26, 1), "7200 CEST"},
        {"", utc(2099, 10, 25, 0, 59, 59), "7200 CEST"},
        {"", utc(2099, 10, 25, 1), "3600 CET"},
        {"", utc(2250, 7, 1), "7200 CEST"},
    };
    for (const auto& [unused, at, offset] : cases)
        EXPECT_EQ(offsetText(zone->offsetAt(at)), offset) << at;
}

TEST(TzifFileTest, ReadsVersionOneAndFilesWithoutRule) {
    TzifBuilder old = berlinLike();
    // A zero byte in this place marks version 1 of the format, which has 32-bit times and no
    // closing rule.
    old.version = '\0';
    // The first transition of the sample, -2422054408, lies below the 32-bit minimum of
    // -2147483648 and has to be replaced by one that fits.
    old.transitions[0].at = -1000000000; // 32-bit times in version 1
    const auto v1 = TzifFile::parse(old.build(), "Old");
    ASSERT_TRUE(v1);
    // Without a rule, the last transition's offset stays.
    EXPECT_EQ(offsetText(v1->offsetAt(utc(2023, 7, 1))), "3600 CET");

    TzifBuilder fixed;
    // One type and no transitions: every instant must get this offset, and the rule below says the
    // same, with the sign reversed.
    fixed.types = {{19800, false, "IST"}};
    fixed.footer = "IST-5:30";
    const auto kolkata = TzifFile::parse(fixed.build(), "Fixed");
    ASSERT_TRUE(kolkata);
    EXPECT_EQ(offsetText(kolkata->offsetAt(utc(2023, 11, 14))), "19800 IST");

    fixed.footer = "";
    EXPECT_TRUE(TzifFile::parse(fixed.build(), "No rule"));
}

TEST(TzifFileTest, DamagedFilesAndLeapSecondsAreNoZone) {
    const std::string good = berlinLike().build();
    // Shows that the untouched bytes are accepted, so each refusal below can be put down to its
    // own change.
    ASSERT_TRUE(TzifFile::parse(good, "x"));

    // Works on a fresh copy each time, so damage does not add up from case to case.
    auto damaged = [&](std::size_t at, char byte) {
        std::string bytes = good;
        bytes[at] = byte;
        return bytes;
    };
    TzifBuilder unsorted = berlinLike();
    std::swap(unsorted.transitions[1], unsorted.transitions[2]);
    TzifBuilder badType = berlinLike();
    // With three types the valid indexes are 0 to 2, so 3 is the first one out of range.
    badType.transitions[1].type = 3;
    TzifBuilder noTypes = berlinLike();
    noTypes.types.clear();
    // The transitions go too; otherwise they would point at missing types and the file could be
    // refused for that instead.
    noTypes.transitions.clear();
    TzifBuilder leap = berlinLike();
    // Files with leap seconds count them in their transition times, which then no longer match the
    // POSIX seconds used for lookups.
    leap.leapSeconds = 2;
    TzifBuilder badRule = berlinLike();
    badRule.footer = "CET-1CEST,M3.5.0";
    TzifBuilder hugeOffset = berlinLike();
    // 90000 seconds are 25 hours, more than the 86400 of a day.
    hugeOffset.types[0].offset = 90000;

    // The header is 44 bytes long, so 30 bytes end inside it, and byte 43 is the low byte of its
    // last count, the characters of the abbreviations. The closing rule stands between two line
    // feeds: dropping one byte loses the final line feed, and dropping two also loses the rule's
    // last character. Padding by maxBytes exceeds the limit however small the good file is.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"text", "# zone.tab\nDE\t+5230+01322\tEurope/Berlin\n"},
        {"magic", damaged(0, 'X')},
        {"cut in the header", good.substr(0, 30)},
        {"cut in the data", good.substr(0, good.size() / 2)},
        {"no closing rule", good.substr(0, good.size() - 2)},
        {"rule without line feed", good.substr(0, good.size() - 1)},
        {"too many characters counted", damaged(43, '\x7F')},
        {"unsorted transitions", unsorted.build()},
        {"type out of range", badType.build()},
        {"no types", noTypes.build()},
        {"leap seconds", leap.build()},
        {"damaged rule", badRule.build()},
        {"offset beyond a day", hugeOffset.build()},
        {"too large", good + std::string(TzifFile::maxBytes, '\0')},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(TzifFile::parse(bytes, "x")) << name;
}

TEST(ZoneRulesTest, SameRulesWhateverTheName) {
    const auto a = TzifFile::parse(berlinLike().build(), "A");
    const auto b = TzifFile::parse(berlinLike().build(), "B");
    ASSERT_TRUE(a && b);
    // Both zones come from the same bytes and differ only in name, so equality here means that the
    // name is left out of the comparison.
    EXPECT_TRUE(a->sameRulesAs(*b));
    EXPECT_FALSE(a->sameRulesAs(ZoneRules::utc()));
    EXPECT_EQ(offsetText(ZoneRules::utc().offsetAt(utc(2050, 1, 1))), "0 UTC");
}

} // namespace
} // namespace stamplet
