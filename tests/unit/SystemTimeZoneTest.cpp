/*
 * Checks which zone SystemTimeZone takes, from the TZ variable or from the system's zone file, and
 * what it does when either gives no usable zone. Each test sets or unsets TZ for its own duration,
 * builds the object on the machine's real zone database and compares the local text of a known
 * instant. The file tests use a symbolic link in a temporary folder in place of the system's own.
 * Tests are skipped where the database lacks the zones they need.
 */
#include "platform/posix/SystemTimeZone.h"

#include "TzifBuilder.h"
#include "core/EnglishTranslator.h"
#include "core/EpochParser.h"
#include "core/InstantDetails.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>

namespace stamplet {
namespace {

namespace fs = std::filesystem;

constexpr const char* systemFolder = "/usr/share/zoneinfo";

// Sets TZ for one test (or unsets it) and puts the previous value back.
class ScopedTz {
public:
    explicit ScopedTz(const char* zone) {
        // The text is copied because the pointer from getenv may become invalid once the variable
        // is changed. An empty optional means that TZ was not set, which differs from being set to
        // nothing.
        if (const char* previous = std::getenv("TZ"))
            previous_ = previous;
        if (zone != nullptr)
            ::setenv("TZ", zone, 1);
        else
            ::unsetenv("TZ");
    }
    // TZ belongs to the whole process, so a value left behind would change the zone for the tests
    // that follow.
    ~ScopedTz() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
    }
    // A copy would put the old value back a second time, possibly in the middle of another test.
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    std::optional<std::string> previous_;
};

bool zoneDatabaseHas(const char* zone) {
    return fs::exists(fs::path(systemFolder) / zone);
}

// Takes the same path as the tooltip: parse the text, then describe the instant. Text that does
// not parse gives a fixed string, so a bad case fails with a readable difference. The temporary
// translator lives until the whole expression is done.
std::string localText(const TimeZoneSource& zone, const char* text) {
    const auto parsed = EpochParser::parse(text);
    return parsed ? InstantDetails(zone, EnglishTranslator()).localText(*parsed)
                  : std::string("not a timestamp");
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
    // The two Berlin cases are one second apart: 1679792399 is still 01:59:59 at +01:00, and the
    // next second reads 03:00:00 at +02:00.
    const ZoneInfoDatabase database(systemFolder);
    for (const auto& [zone, text, local] : cases) {
        SCOPED_TRACE(zone);
        // Skipping leaves the whole test, so the cases after the first absent zone are not run
        // either.
        if (!zoneDatabaseHas(zone))
            GTEST_SKIP() << "no " << zone << " in " << systemFolder;
        // Set before the zone object is built and, by the order of destruction, put back after it
        // has gone.
        const ScopedTz scoped(zone);
        const SystemTimeZone system(database);
        EXPECT_EQ(localText(system, text), local);
        EXPECT_EQ(system.zoneName(), zone);
        EXPECT_EQ(system.unusableSetting(), "");
        // With the zone given by TZ there is no file whose replacement would matter, so none is
        // named.
        EXPECT_EQ(system.watchedFile(), "");
    }
}

TEST(SystemTimeZoneTest, NoZoneConfiguredIsUtc) {
    const ScopedTz scoped(""); // an empty TZ names no zone
    const ZoneInfoDatabase database(systemFolder);
    const SystemTimeZone system(database);
    EXPECT_EQ(localText(system, "1700000000"), "2023-11-14T22:13:20+00:00 (UTC)");
    EXPECT_EQ(system.unusableSetting(), "");
}

// TZ as the C library reads it; what names no zone is said, and gives UTC.
TEST(SystemTimeZoneTest, EveryFormOfTz) {
    if (!zoneDatabaseHas("Asia/Kolkata"))
        GTEST_SKIP() << "no Asia/Kolkata in " << systemFolder;
    struct TzCase {
        const char* tz;
        const char* local;
        const char* name;
        bool unusable;
    };
    // These two strings must outlive the table, which only keeps pointers to their characters.
    const std::string kolkataPath = std::string(systemFolder) + "/Asia/Kolkata";
    const std::string colonPath = ":" + kolkataPath;
    // In a rule such as IST-5:30 the sign counts west of Greenwich, so minus means east and gives
    // +05:30. The New York rule has summer time from March to early November, so 14 November is in
    // EST. The last four name a missing zone, a path out of the folder, a file that is no zone and
    // a folder.
    const TzCase cases[] = {
        {":Asia/Kolkata", "2023-11-15T03:43:20+05:30 (IST)", "Asia/Kolkata", false},
        {kolkataPath.c_str(), "2023-11-15T03:43:20+05:30 (IST)", "Asia/Kolkata", false},
        {colonPath.c_str(), "2023-11-15T03:43:20+05:30 (IST)", "Asia/Kolkata", false},
        {"IST-5:30", "2023-11-15T03:43:20+05:30 (IST)", "", false},
        {"EST5EDT,M3.2.0,M11.1.0", "2023-11-14T17:13:20-05:00 (EST)", "EST5EDT", false},
        {"Nowhere/City", "2023-11-14T22:13:20+00:00 (UTC)", "", true},
        {"../../../etc/passwd", "2023-11-14T22:13:20+00:00 (UTC)", "", true},
        {"/etc/passwd", "2023-11-14T22:13:20+00:00 (UTC)", "", true},
        {"Asia", "2023-11-14T22:13:20+00:00 (UTC)", "", true},
    };
    const ZoneInfoDatabase database(systemFolder);
    for (const auto& [tz, local, name, unusable] : cases) {
        SCOPED_TRACE(tz);
        const ScopedTz scoped(tz);
        const SystemTimeZone system(database);
        EXPECT_EQ(localText(system, "1700000000"), local);
        // The view compares characters; comparing the two pointers directly would compare
        // addresses.
        if (std::string_view(name) != "EST5EDT") { // a file of that name, or its rule
            EXPECT_EQ(system.zoneName(), name);
        }
        // A setting that cannot be used is reported exactly as it was written, so it can be shown
        // to the user.
        EXPECT_EQ(system.unusableSetting(), unusable ? tz : "");
    }
}

// The system's zone file as timedated replaces it: a new link renamed over the old one.
class SystemZoneFile : public ::testing::Test {
protected:
    SystemZoneFile() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/stamplet-localtime-XXXXXX";
        folder_ = ::mkdtemp(pattern);
        link_ = folder_ / "localtime";
    }
    // Removes the links themselves and not the zone files they point to.
    ~SystemZoneFile() override { fs::remove_all(folder_); }

    void pointAt(const char* zone) {
        const fs::path fresh = folder_ / "localtime.new";
        fs::remove(fresh);
        fs::create_symlink(fs::path(systemFolder) / zone, fresh);
        // Renaming replaces the old link in one step, so a reader finds either the old or the new
        // one, never none.
        fs::rename(fresh, link_);
    }

    fs::path folder_;
    fs::path link_;
};

TEST_F(SystemZoneFile, FollowsTheFileWhenTzIsUnsetAndSeesItReplaced) {
    if (!zoneDatabaseHas("Asia/Kolkata") || !zoneDatabaseHas("America/New_York"))
        GTEST_SKIP() << "no zone database in " << systemFolder;
    // TZ has to be unset, since a value there takes precedence over the file.
    const ScopedTz scoped(nullptr);
    const ZoneInfoDatabase database(systemFolder);
    pointAt("Asia/Kolkata");
    SystemTimeZone system(database, link_.string());
    EXPECT_EQ(system.watchedFile(), link_.string());
    EXPECT_EQ(system.zoneName(), "Asia/Kolkata");
    EXPECT_EQ(localText(system, "1700000000"), "2023-11-15T03:43:20+05:30 (IST)");

    EXPECT_FALSE(system.reload()); // nothing changed
    pointAt("America/New_York");
    // The result tells whether the zone changed, which lets a caller redraw only when needed.
    EXPECT_TRUE(system.reload());
    EXPECT_EQ(system.zoneName(), "America/New_York");
    EXPECT_EQ(localText(system, "1700000000"), "2023-11-14T17:13:20-05:00 (EST)");

    // timedated's word, by name, also applies to the system's zone.
    EXPECT_TRUE(system.follow("Asia/Kolkata"));
    EXPECT_EQ(localText(system, "1700000000"), "2023-11-15T03:43:20+05:30 (IST)");
    EXPECT_FALSE(system.follow("Asia/Kolkata"));
    // A name that is no zone makes it read the file again.
    EXPECT_TRUE(system.follow("../etc/passwd"));
    EXPECT_EQ(system.zoneName(), "America/New_York");

    // No zone file at all (a container): UTC, and nothing is wrong.
    fs::remove(link_);
    // Unlike a TZ value that names no zone, an absent file is not reported as an unusable setting.
    EXPECT_TRUE(system.reload());
    EXPECT_EQ(localText(system, "1700000000"), "2023-11-14T22:13:20+00:00 (UTC)");
    EXPECT_EQ(system.unusableSetting(), "");
}

TEST_F(SystemZoneFile, TzBeatsTheSystemsWord) {
    if (!zoneDatabaseHas("Asia/Kolkata") || !zoneDatabaseHas("Europe/Berlin"))
        GTEST_SKIP() << "no zone database in " << systemFolder;
    const ScopedTz scoped("Europe/Berlin");
    pointAt("Asia/Kolkata");
    const ZoneInfoDatabase database(systemFolder);
    SystemTimeZone system(database, link_.string());
    // Neither the link nor the name passed here is used while TZ names a zone, so nothing changes
    // and the result is false.
    EXPECT_FALSE(system.follow("Asia/Kolkata"));
    EXPECT_EQ(system.zoneName(), "Europe/Berlin");
}

} // namespace
} // namespace stamplet
