#pragma once

#include "core/ports/TimeZoneSource.h"

#include <string>
#include <string_view>
#include <vector>

namespace stamplet {

// The system's database of time zones by their IANA names ("Asia/Kolkata", "UTC").
class TimeZoneDatabase {
public:
    virtual ~TimeZoneDatabase() = default;

    // Every zone name the database holds, sorted; looked up afresh at each call, which reads
    // the whole database (a few milliseconds), so callers ask once, when they build a list.
    virtual std::vector<std::string> zoneNames() const = 0;

    // The zone of that name, or nothing when the database holds none (a name that is no
    // zone's, or is not even well formed, is simply not found). A zone handed out lives as
    // long as the database.
    virtual const TimeZoneSource* zone(std::string_view name) const = 0;
};

} // namespace stamplet
