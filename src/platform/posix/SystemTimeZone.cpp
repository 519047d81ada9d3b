#include "platform/posix/SystemTimeZone.h"

#include "core/TimeZoneChoice.h"
#include "platform/posix/PosixTimeZoneRule.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

namespace stamplet {

namespace {

// Where /etc/localtime is a copy, not a link, Debian's /etc/timezone still names the zone.
std::string nameInEtcTimezone() {
    std::ifstream file("/etc/timezone");
    std::string name;
    if (!std::getline(file, name) || !TimeZoneChoice::isWellFormedName(name))
        return {};
    return name;
}

} // namespace

SystemTimeZone::SystemTimeZone(const ZoneInfoDatabase& database, std::string systemFile)
    : database_(database), systemFile_(std::move(systemFile)) {
    reload();
}

LocalOffset SystemTimeZone::offsetAt(std::int64_t unixSeconds) const {
    return rules_.offsetAt(unixSeconds);
}

bool SystemTimeZone::take(ZoneRules rules, std::string name) {
    const bool changed = !rules.sameRulesAs(rules_) || name != name_;
    rules_ = std::move(rules);
    name_ = std::move(name);
    return changed;
}

bool SystemTimeZone::reload() {
    const ZoneRules before = rules_;
    const std::string nameBefore = name_;
    readFromEnvironment();
    return !rules_.sameRulesAs(before) || name_ != nameBefore;
}

// What the C library does in tzset(): TZ unset or ":" is the system's file, an empty TZ is UTC,
// a path is that file, a name is a file of the database, and anything else a rule.
void SystemTimeZone::readFromEnvironment() {
    unusableSetting_.clear();
    watchedFile_.clear();
    const char* setting = std::getenv("TZ");
    std::string_view value = setting != nullptr ? setting : ":";
    if (value.empty()) {
        take(ZoneRules::utc(), "UTC");
        return;
    }
    if (value.front() == ':')
        value.remove_prefix(1);
    const bool systemZone = value.empty();
    if (systemZone || value.front() == '/') {
        const std::string path = systemZone ? systemFile_ : std::string(value);
        watchedFile_ = path;
        std::string name = database_.nameOfZoneFile(path);
        if (name.empty() && path == systemZoneFile)
            name = nameInEtcTimezone();
        if (std::optional<ZoneRules> rules = ZoneInfoDatabase::loadFile(path, name)) {
            take(std::move(*rules), std::move(name));
            return;
        }
        // No zone file is UTC (a container without one, say); a damaged TZ file is an error.
        if (!systemZone)
            unusableSetting_ = setting;
        take(ZoneRules::utc(), systemZone ? "UTC" : "");
        return;
    }
    if (std::optional<ZoneRules> rules = database_.load(value)) {
        take(std::move(*rules), std::string(value));
        return;
    }
    if (const std::optional<PosixTimeZoneRule> rule = PosixTimeZoneRule::parse(value)) {
        take(ZoneRules::fromRule({}, *rule), {});
        return;
    }
    unusableSetting_ = setting;
    take(ZoneRules::utc(), {});
}

bool SystemTimeZone::follow(std::string_view name) {
    // TZ, when it chooses a zone or a file of its own, is the user's word over the system's.
    if (watchedFile_ != systemFile_)
        return false;
    std::optional<ZoneRules> rules = database_.load(name);
    if (!rules)
        return reload();
    return take(std::move(*rules), std::string(name));
}

} // namespace stamplet
