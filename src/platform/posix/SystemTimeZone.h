#pragma once

#include "core/ports/TimeZoneSource.h"
#include "platform/posix/ZoneInfoDatabase.h"
#include "platform/posix/ZoneRules.h"

#include <string>
#include <string_view>

namespace stamplet {

// The user's time zone, chosen as the C library chooses it: TZ when set (a zone name such as
// Europe/Berlin, also written :Europe/Berlin; the path of a zone file; or a rule such as
// EST5EDT,M3.2.0,M11.1.0; UTC when empty), else the system's zone file /etc/localtime, else
// UTC. Read from the zone files by our own reader, so a lookup is a binary search that changes
// no process-wide state (unlike switching TZ for localtime_r).
class SystemTimeZone final : public TimeZoneSource {
public:
    static constexpr const char* systemZoneFile = "/etc/localtime";

    // Reads the zone; the database must outlive this.
    explicit SystemTimeZone(const ZoneInfoDatabase& database,
                            std::string systemFile = systemZoneFile);

    LocalOffset offsetAt(std::int64_t unixSeconds) const override;
    std::string zoneName() const override { return name_; }

    // Reads TZ and the zone file again; true when the zone has changed.
    bool reload();
    // The system says its zone is now `name` (systemd-timedated's Timezone). It applies when
    // the zone is the system's, not one that TZ chose; true when the zone has changed.
    bool follow(std::string_view name);

    // TZ's value when it names no zone, so that local times are UTC; empty otherwise.
    const std::string& unusableSetting() const { return unusableSetting_; }
    // The zone file whose replacement changes the zone: the system's, or the one TZ names by
    // its path; empty when TZ chooses a zone by name or rule, which no file changes.
    const std::string& watchedFile() const { return watchedFile_; }

private:
    bool take(ZoneRules rules, std::string name);
    void readFromEnvironment();

    const ZoneInfoDatabase& database_;
    std::string systemFile_;
    ZoneRules rules_ = ZoneRules::utc();
    std::string name_;
    std::string unusableSetting_;
    std::string watchedFile_;
};

} // namespace stamplet
