#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace stamplet {

// How far the user's wall clock is from UTC at one instant, and what the zone calls itself then
// ("CET", "CEST", "IST", "UTC", "+0530").
struct LocalOffset {
    static constexpr std::size_t maxNameLength = 15;

    int seconds = 0; // east of UTC is positive
    std::array<char, maxNameLength> nameChars{};
    std::uint8_t nameLength = 0;

    std::string_view name() const { return {nameChars.data(), nameLength}; }
    void setName(std::string_view text);

    friend bool operator==(const LocalOffset& a, const LocalOffset& b) {
        return a.seconds == b.seconds && a.name() == b.name();
    }
};

inline void LocalOffset::setName(std::string_view text) {
    nameLength = static_cast<std::uint8_t>(std::min(text.size(), maxNameLength));
    text.copy(nameChars.data(), nameLength);
}

// A time zone: the offset from UTC in effect at each instant, daylight-saving time included.
// Realisations are immutable or change only on the main thread, so a lookup never locks.
class TimeZoneSource {
public:
    virtual ~TimeZoneSource() = default;
    virtual LocalOffset offsetAt(std::int64_t unixSeconds) const = 0;
    // The zone's name in the zone database ("Europe/Berlin"); empty when it has none (a rule
    // written out, such as "CET-1CEST,M3.5.0,M10.5.0/3", or a zone file of unknown name).
    virtual std::string zoneName() const { return {}; }
};

} // namespace stamplet
