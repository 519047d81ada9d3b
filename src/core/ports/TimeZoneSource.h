#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace stamplet {

// How far the user's wall clock is from UTC at one instant, and what the zone calls itself then
// ("CET", "CEST", "IST", "UTC").
struct LocalOffset {
    static constexpr std::size_t maxNameLength = 15;

    int seconds = 0; // east of UTC is positive
    std::array<char, maxNameLength> nameChars{};
    std::uint8_t nameLength = 0;

    std::string_view name() const { return {nameChars.data(), nameLength}; }
    void setName(std::string_view text);
};

inline void LocalOffset::setName(std::string_view text) {
    nameLength = static_cast<std::uint8_t>(std::min(text.size(), maxNameLength));
    text.copy(nameChars.data(), nameLength);
}

// The user's time zone, as the system knows it.
class TimeZoneSource {
public:
    virtual ~TimeZoneSource() = default;
    virtual LocalOffset offsetAt(std::int64_t unixSeconds) const = 0;
};

} // namespace stamplet
