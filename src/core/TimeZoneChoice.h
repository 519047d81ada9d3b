#pragma once

#include "core/ports/TimeZoneDatabase.h"
#include "core/ports/TimeZoneSource.h"

#include <string>
#include <string_view>
#include <utility>

namespace stamplet {

// The zone in which the tray item, the pill and the copied text show times: UTC (the default),
// the system's own zone, or a zone chosen by its name. Kept in the settings as the text "UTC",
// "local" or the zone's name.
struct TimeZoneChoice {
    enum class Kind { Utc, Local, Named };

    static constexpr std::string_view utcText = "UTC";
    static constexpr std::string_view localText = "local";

    static TimeZoneChoice utc() { return {}; }
    static TimeZoneChoice local() { return {Kind::Local, {}}; }
    static TimeZoneChoice named(std::string name) { return {Kind::Named, std::move(name)}; }

    // Anything else than "UTC", "local" or a well-formed zone name reads as UTC (a damaged
    // value, or one that would lead out of the zone database: "../../etc/passwd").
    static TimeZoneChoice parse(std::string_view stored);
    std::string stored() const;

    // The zone times are shown in; nothing for UTC, and for a name the database does not hold.
    const TimeZoneSource* resolve(const TimeZoneSource& local, const TimeZoneDatabase& zones) const;

    // A name as the zone database writes them: parts of ASCII letters, digits, ".", "-", "_"
    // and "+" between single slashes, none of them "." or "..", none starting with "-" or ".",
    // at most 255 bytes in all. Such a name is always a path inside the database's folder.
    static bool isWellFormedName(std::string_view name);

    Kind kind = Kind::Utc;
    std::string name; // the zone's name when chosen by name

    friend bool operator==(const TimeZoneChoice&, const TimeZoneChoice&) = default;
};

} // namespace stamplet
