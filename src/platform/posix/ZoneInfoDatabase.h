#pragma once

#include "core/ports/TimeZoneDatabase.h"
#include "platform/posix/ZoneRules.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stamplet {

// The zone database the C library reads: the zone files under /usr/share/zoneinfo, or under
// the folder TZDIR names. A name is looked up only when it is well formed (TimeZoneChoice), and
// a file is read only when, links followed, it lies inside that folder, so no name from the
// settings or the command line reaches another file. Zones once read are kept for the life of
// the database; it is used from one thread.
class ZoneInfoDatabase final : public TimeZoneDatabase {
public:
    // The folder: $TZDIR when set, else /usr/share/zoneinfo.
    static std::string defaultFolder();

    explicit ZoneInfoDatabase(std::string folder = defaultFolder());

    std::vector<std::string> zoneNames() const override;
    const TimeZoneSource* zone(std::string_view name) const override;

    // The zone read afresh from its file, or nothing.
    std::optional<ZoneRules> load(std::string_view name) const;
    // Any zone file by its path (TZ may name one), read as `name`; nothing when it is not one.
    static std::optional<ZoneRules> loadFile(const std::string& path, std::string name);

    // The zone's name when `path` is, or links to, a file in a folder named "zoneinfo" (as
    // /etc/localtime links to /usr/share/zoneinfo/Europe/Berlin); empty otherwise.
    std::string nameOfZoneFile(const std::string& path) const;

    const std::string& folder() const { return folder_; }

private:
    // The file of a well-formed name, links followed, when it lies inside the folder.
    std::optional<std::string> fileOf(std::string_view name) const;

    std::string folder_;
    mutable std::map<std::string, std::unique_ptr<const ZoneRules>, std::less<>> loaded_;
};

} // namespace stamplet
