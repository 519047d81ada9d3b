/*
 * Seeds a sorted map with five zones and lets a test add more; lookups lend out pointers to zones
 * the map owns.
 */
#pragma once

#include "FixedTimeZone.h"
#include "core/ports/TimeZoneDatabase.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace stamplet::testing {

// A zone database of a few zones with one offset each, so that texts do not depend on the
// machine's database.
class FakeTimeZoneDatabase : public TimeZoneDatabase {
public:
    FakeTimeZoneDatabase() {
        add("America/New_York", -18000, "EST");
        // Offsets are seconds east of UTC: 5 h 45 min is 5 * 3600 + 45 * 60 = 20700.
        add("Asia/Kathmandu", 20700, "+0545");
        add("Asia/Kolkata", 19800, "IST");
        add("Europe/Berlin", 3600, "CET");
        add("UTC", 0, "UTC");
    }

    void add(const std::string& name, int seconds, std::string_view abbreviation) {
        // Adding a name again destroys its earlier zone, so pointers zone() gave out for it
        // dangle.
        zones_[name] = std::make_unique<FixedTimeZone>(seconds, abbreviation, name);
    }

    std::vector<std::string> zoneNames() const override {
        // Names come out in the map's sorted order, not the order added.
        std::vector<std::string> names;
        for (const auto& [name, zone] : zones_)
            names.push_back(name);
        return names;
    }

    const TimeZoneSource* zone(std::string_view name) const override {
        const auto found = zones_.find(name);
        return found == zones_.end() ? nullptr : found->second.get();
    }

private:
    // std::less<> lets zone() search by string_view without building a std::string.
    std::map<std::string, std::unique_ptr<FixedTimeZone>, std::less<>> zones_;
};

} // namespace stamplet::testing
