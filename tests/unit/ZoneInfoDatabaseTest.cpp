/*
 * Checks ZoneInfoDatabase in two settings: against the system's zone folder and against a small
 * temporary folder that the ZoneFolder fixture builds. With the system folder, instants go through
 * zone() and offsetAt(), or on to the shown text, and are compared with literal strings or with
 * the C library's answer. Those tests skip when the zone they probe for is absent. The fixture
 * tests bring their own files and cover which names are accepted, what is cached and how a path is
 * turned back into a zone name.
 */
#include "platform/posix/ZoneInfoDatabase.h"

#include "TzifBuilder.h"
#include "core/CivilCalendar.h"
#include "core/EpochParser.h"
#include "core/TimeTexts.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>

namespace stamplet {
namespace {

namespace fs = std::filesystem;

constexpr const char* systemFolder = "/usr/share/zoneinfo";

// Tests only that a path exists, which is enough to choose between skipping and running; whether
// the file can be read as a zone is left to the test itself.
bool systemDatabaseHas(const char* zone) {
    return fs::exists(fs::path(systemFolder) / zone);
}

// Turns UTC calendar fields into seconds since 1970 by adding them up, without range checks. For
// example, utc(2023, 11, 14, 22, 13, 20) is 1700000000.
std::int64_t utc(std::int64_t year, int month, int day, int hour = 0, int minute = 0,
                 int second = 0) {
    return CivilCalendar::daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
           second;
}

std::string shownAt(const TimeZoneSource& zone, std::int64_t at) {
    return TimeTexts::shown(ParsedEpoch{static_cast<double>(at), false}, &zone);
}

struct ZoneCase {
    const char* zone;
    std::int64_t at;
    // The text ends with the zone's abbreviation only where that is made of letters. Zones whose
    // abbreviation is just a number, such as Santiago, end at the offset.
    const char* shown;
};

// The zones of the world's rules that matter: changes in both hemispheres, zones half an hour
// and three quarters off the hour (one of them with daylight-saving time), and the ends of the
// instants Stamplet shows.
TEST(ZoneInfoDatabaseTest, OffsetsAcrossChangesInTheSystemDatabase) {
    // Most rows come in pairs, one second before a change and the change itself. For New York in
    // March, 06:59:59Z less five hours is 01:59:59 EST, and a second later 07:00Z less four hours
    // is 03:00 EDT, so the local hour from 02:00 is skipped. In November the clock falls back
    // instead and 01:00 comes round a second time.
    const ZoneCase cases[] = {
        // Berlin changes at 01:00Z on the last Sundays of March and October.
        {"Europe/Berlin", utc(2023, 3, 26, 0, 59, 59), "2023-03-26T01:59:59+01:00 CET"},
        {"Europe/Berlin", utc(2023, 3, 26, 1), "2023-03-26T03:00:00+02:00 CEST"},
        {"Europe/Berlin", utc(2023, 10, 29, 0, 59, 59), "2023-10-29T02:59:59+02:00 CEST"},
        {"Europe/Berlin", utc(2023, 10, 29, 1), "2023-10-29T02:00:00+01:00 CET"},
        // Far past the zone file's last transition, the rule applies.
        {"Europe/Berlin", utc(2099, 10, 25, 0, 59, 59), "2099-10-25T02:59:59+02:00 CEST"},
        {"Europe/Berlin", utc(2099, 10, 25, 1), "2099-10-25T02:00:00+01:00 CET"},
        {"America/New_York", utc(2023, 3, 12, 6, 59, 59), "2023-03-12T01:59:59-05:00 EST"},
        {"America/New_York", utc(2023, 3, 12, 7), "2023-03-12T03:00:00-04:00 EDT"},
        {"America/New_York", utc(2023, 11, 5, 5, 59, 59), "2023-11-05T01:59:59-04:00 EDT"},
        {"America/New_York", utc(2023, 11, 5, 6), "2023-11-05T01:00:00-05:00 EST"},
        // The southern hemisphere: Sydney's summer spans the turn of the year.
        {"Australia/Sydney", utc(2024, 4, 6, 15, 59, 59), "2024-04-07T02:59:59+11:00 AEDT"},
        {"Australia/Sydney", utc(2024, 4, 6, 16), "2024-04-07T02:00:00+10:00 AEST"},
        {"Australia/Sydney", utc(2024, 10, 5, 15, 59, 59), "2024-10-06T01:59:59+10:00 AEST"},
        {"Australia/Sydney", utc(2024, 10, 5, 16), "2024-10-06T03:00:00+11:00 AEDT"},
        {"America/Santiago", utc(2024, 9, 8, 3, 59, 59), "2024-09-07T23:59:59-04:00"},
        {"America/Santiago", utc(2024, 9, 8, 4), "2024-09-08T01:00:00-03:00"},
        // Half an hour off: Kolkata all year, Adelaide with summer time.
        {"Asia/Kolkata", utc(2023, 11, 14, 22, 13, 20), "2023-11-15T03:43:20+05:30 IST"},
        {"Australia/Adelaide", utc(2024, 4, 6, 16, 29, 59), "2024-04-07T02:59:59+10:30 ACDT"},
        {"Australia/Adelaide", utc(2024, 4, 6, 16, 30), "2024-04-07T02:00:00+09:30 ACST"},
        // Three quarters off: Kathmandu, and Chatham with summer time.
        {"Asia/Kathmandu", utc(2023, 11, 14, 22, 13, 20), "2023-11-15T03:58:20+05:45"},
        {"Pacific/Chatham", utc(2024, 4, 6, 13, 59, 59), "2024-04-07T03:44:59+13:45"},
        {"Pacific/Chatham", utc(2024, 4, 6, 14), "2024-04-07T02:45:00+12:45"},
        // The ends of the instants Stamplet shows, where a zone's date is a day away.
        {"Pacific/Kiritimati", utc(2001, 1, 1), "2001-01-01T14:00:00+14:00"},
        {"Pacific/Pago_Pago", utc(2001, 1, 1), "2000-12-31T13:00:00-11:00 SST"},
        {"Pacific/Kiritimati", utc(2099, 12, 31, 23, 59, 59), "2100-01-01T13:59:59+14:00"},
        {"America/New_York", utc(2099, 12, 31, 23, 59, 59), "2099-12-31T18:59:59-05:00 EST"},
        {"Etc/GMT+12", utc(2001, 1, 1), "2000-12-31T12:00:00-12:00"},
    };
    const ZoneInfoDatabase database(systemFolder);
    for (const auto& [name, at, shown] : cases) {
        SCOPED_TRACE(name);
        // GTEST_SKIP returns from the whole test body, not just from this row.
        if (!systemDatabaseHas(name))
            GTEST_SKIP() << "no " << name << " in " << systemFolder;
        const TimeZoneSource* zone = database.zone(name);
        // Has to be an ASSERT, because the pointer is dereferenced right below.
        ASSERT_NE(zone, nullptr);
        EXPECT_EQ(shownAt(*zone, at), shown) << at;
        EXPECT_EQ(zone->zoneName(), name);
    }
}

// The C library's own reader is the reference: it shares no code with ours. TZ is switched once
// per zone, so this compares every zone of the database at a few thousand instants of the window.
class CLibraryZone {
public:
    // Switches the zone of the whole process. A TZ value with a leading colon is left to the
    // implementation by POSIX, and glibc takes the rest as the name of a zone file. The tzset()
    // call is needed because localtime_r need not look at TZ by itself.
    explicit CLibraryZone(const std::string& name) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may not survive a change to the environment.
        if (const char* previous = std::getenv("TZ"))
            previous_ = previous;
        ::setenv("TZ", (":" + name).c_str(), 1);
        ::tzset();
    }
    // Puts TZ back as it was and distinguishes a variable that was unset from one that had a
    // value. The closing tzset() makes the library drop the test's zone as well.
    ~CLibraryZone() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    // Each object restores the environment once, when it dies. A copy would restore it a second
    // time, possibly while another zone is in use.
    CLibraryZone(const CLibraryZone&) = delete;
    CLibraryZone& operator=(const CLibraryZone&) = delete;

    // Reads the process-wide zone, so the answer belongs to this object's zone only while no other
    // code has changed TZ. tm_gmtoff counts seconds east of UTC, for example 19800 for Kolkata's
    // +05:30.
    LocalOffset offsetAt(std::int64_t at) const {
        const auto time = static_cast<std::time_t>(at);
        // Zeroed first, so that a tm_zone the library does not fill in is null and becomes an
        // empty name below.
        std::tm fields{};
        ::localtime_r(&time, &fields);
        LocalOffset offset;
        offset.seconds = static_cast<int>(fields.tm_gmtoff);
        offset.setName(fields.tm_zone != nullptr ? fields.tm_zone : "");
        return offset;
    }

private:
    std::optional<std::string> previous_;
};

TEST(ZoneInfoDatabaseTest, AgreesWithTheCLibraryForEveryZoneAcrossTheWindow) {
    if (!systemDatabaseHas("Europe/Berlin"))
        GTEST_SKIP() << "no zone database in " << systemFolder;
    const ZoneInfoDatabase database(systemFolder);
    const std::vector<std::string> names = database.zoneNames();
    // Keeps a nearly empty listing from passing: the loop below would then have little or nothing
    // to compare.
    ASSERT_GT(names.size(), 300U);
    // The fixed seed makes a failure repeatable with the same database and standard library. The
    // generator runs on from zone to zone, so zones are not all tried at the same instants.
    std::mt19937_64 random(20231114);
    std::uniform_int_distribution<std::int64_t> instant(
        static_cast<std::int64_t>(EpochParser::minDate),
        static_cast<std::int64_t>(EpochParser::maxDate));
    std::size_t compared = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const TimeZoneSource* ours = database.zone(name);
        ASSERT_NE(ours, nullptr);
        // Lives for one turn of the loop, so TZ is restored before the next zone's reference is
        // made.
        const CLibraryZone reference(name);
        // Both ends of the window are added by hand, since random draws would hardly ever hit
        // them.
        std::vector<std::int64_t> instants = {static_cast<std::int64_t>(EpochParser::minDate),
                                              static_cast<std::int64_t>(EpochParser::maxDate)};
        for (int i = 0; i < 2000; ++i)
            instants.push_back(instant(random));
        for (const std::int64_t at : instants) {
            const LocalOffset expected = reference.offsetAt(at);
            const LocalOffset actual = ours->offsetAt(at);
            // ASSERT stops at the first mismatch instead of reporting thousands for one wrong
            // zone. Returning early still destroys the reference and so restores TZ.
            ASSERT_EQ(actual.seconds, expected.seconds) << at;
            ASSERT_EQ(actual.name(), expected.name()) << at;
            ++compared;
        }
    }
    // Each zone adds 2002 comparisons, so the smallest list allowed above, 301 names, gives
    // 602602.
    EXPECT_GT(compared, 600000U);
}

TEST(ZoneInfoDatabaseTest, ListsTheZonesAndNothingElse) {
    if (!systemDatabaseHas("Europe/Berlin"))
        GTEST_SKIP() << "no zone database in " << systemFolder;
    const std::vector<std::string> names = ZoneInfoDatabase(systemFolder).zoneNames();
    // The order matters beyond looks: the binary searches below give meaningful answers only on a
    // sorted list.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    for (const char* zone : {"Europe/Berlin", "Asia/Kolkata", "America/New_York", "UTC"})
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), zone)) << zone;
    // Links are zones by their other name too.
    if (systemDatabaseHas("US/Eastern")) {
        // Some installations leave out the older link names, so this one is expected only where it
        // exists.
        EXPECT_TRUE(std::binary_search(names.begin(), names.end(), "US/Eastern"));
    }
    for (const std::string& name : names) {
        // The folders posix and right, where installed, repeat the whole database, the latter with
        // leap seconds counted. Listing them would show zones several times over.
        EXPECT_FALSE(name.starts_with("posix/") || name.starts_with("right/")) << name;
        EXPECT_NE(name, "localtime");
        EXPECT_NE(name, "zone.tab");
        EXPECT_NE(name, "tzdata.zi");
    }
}

// A folder of our own: a zone, a link inside it, a link out of it, and a file next to it.
class ZoneFolder : public ::testing::Test {
protected:
    // Lays out base_/zoneinfo as the database, with a file called secret beside it. That file
    // holds the same valid zone bytes as Test/Kolkata, so when it is refused the reason must be
    // its place and not its content.
    ZoneFolder() {
        // mkdtemp writes the final name over the six X characters, so this must be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/stamplet-zones-XXXXXX";
        base_ = ::mkdtemp(pattern);
        folder_ = base_ / "zoneinfo";
        fs::create_directories(folder_ / "Test");
        testing::TzifBuilder zone;
        zone.types = {{19800, false, "IST"}};
        zone.footer = "IST-5:30";
        write(folder_ / "Test" / "Kolkata", zone.build());
        write(base_ / "secret", zone.build());
        write(folder_ / "zone.tab", "# not a zone\n");
        // A relative target is resolved from the link's own folder, so this one stays within Test.
        fs::create_symlink("Kolkata", folder_ / "Test" / "Calcutta");
        fs::create_symlink(base_ / "secret", folder_ / "Test" / "Outside");
        // A symbolic link may be created without its target existing, so the fixture also works on
        // a machine that has no /etc/localtime.
        fs::create_symlink("/etc/localtime", folder_ / "localtime");
    }
    // remove_all deletes symbolic links themselves and does not follow them, so /etc/localtime
    // stays untouched.
    ~ZoneFolder() override { fs::remove_all(base_); }

    static void write(const fs::path& path, const std::string& bytes) {
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before the next step reads or links it.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    fs::path base_;
    fs::path folder_;
};

TEST_F(ZoneFolder, NamesNeverLeadOutOfTheFolder) {
    const ZoneInfoDatabase database(folder_.string());
    EXPECT_NE(database.zone("Test/Kolkata"), nullptr);
    EXPECT_NE(database.zone("Test/Calcutta"), nullptr);
    const std::string secretPath = (base_ / "secret").string();
    // Some of these names would open a real zone file if simply joined to the folder.
    // Test/../../secret climbs from Test through zoneinfo to base_ and reaches secret, and
    // Test//Kolkata is the same file as Test/Kolkata under another spelling. Others name a folder,
    // a text file or nothing at all.
    const std::string refused[] = {"",
                                   "Test/Outside",
                                   "localtime",
                                   "zone.tab",
                                   "Test",
                                   "Test/Nowhere",
                                   "../secret",
                                   "Test/../../secret",
                                   "/tmp/secret",
                                   secretPath,
                                   "Test//Kolkata",
                                   "Test/Kolkata/",
                                   "./Test/Kolkata",
                                   "-Test/Kolkata",
                                   "Test/Kol kata",
                                   "Test\\Kolkata"};
    for (const std::string& name : refused) {
        EXPECT_EQ(database.zone(name), nullptr) << name;
        // Both ways in are asked, so that load() cannot accept a name that zone() refuses.
        EXPECT_FALSE(database.load(name)) << name;
    }
    // A link that stays inside is listed under its own name, and the one leading outside is left
    // out.
    EXPECT_EQ(database.zoneNames(), (std::vector<std::string>{"Test/Calcutta", "Test/Kolkata"}));
}

TEST_F(ZoneFolder, ZonesAreKeptOnceReadAndMissingOnesLookedForAgain) {
    const ZoneInfoDatabase database(folder_.string());
    const TimeZoneSource* first = database.zone("Test/Kolkata");
    // Equal pointers mean that the second call hands out the zone already held instead of reading
    // the file again.
    EXPECT_EQ(database.zone("Test/Kolkata"), first);
    // A miss must not be remembered: the same database object has to find Colombo once the file
    // has been copied in.
    EXPECT_EQ(database.zone("Test/Colombo"), nullptr);
    fs::copy_file(folder_ / "Test" / "Kolkata", folder_ / "Test" / "Colombo");
    EXPECT_NE(database.zone("Test/Colombo"), nullptr);
}

TEST_F(ZoneFolder, NameOfAZoneFileFromItsLink) {
    const ZoneInfoDatabase database(folder_.string());
    // This makes a chain: base_/localtime leads to Calcutta, which leads to Kolkata. The expected
    // answer is Test/Calcutta, so following stops at the first path inside the folder and keeps
    // the name that was chosen there.
    fs::create_symlink(folder_ / "Test" / "Calcutta", base_ / "localtime");
    EXPECT_EQ(database.nameOfZoneFile((base_ / "localtime").string()), "Test/Calcutta");
    EXPECT_EQ(database.nameOfZoneFile((folder_ / "Test" / "Kolkata").string()), "Test/Kolkata");
    EXPECT_EQ(database.nameOfZoneFile((base_ / "secret").string()), "");
}

} // namespace
} // namespace stamplet
