#pragma once

#include "core/EpochKind.h"

#include <array>
#include <cstdint>
#include <span>

namespace stamplet {

// Another common format that reads the same text as a different instant. Such readings always
// count in a unit finer than a second.
struct OtherReading {
    double date = 0.0; // seconds since 1970-01-01T00:00:00Z
    EpochKind kind = EpochKind::unixNanoseconds;

    friend bool operator==(const OtherReading&, const OtherReading&) = default;
};

// A recognised instant. `hasSubSecond` follows the recognised format, not the value: it selects
// the display form with milliseconds. `kind` says what the text was read as.
struct ParsedEpoch {
    static constexpr std::size_t maxOtherReadings = 2;

    double date = 0.0; // seconds since 1970-01-01T00:00:00Z
    bool hasSubSecond = false;
    EpochKind kind = EpochKind::unixSeconds;
    // Only those that fall inside the recognizer's window, most common first.
    std::array<OtherReading, maxOtherReadings> otherReadingSlots{};
    std::uint8_t otherReadingCount = 0;

    std::span<const OtherReading> otherReadings() const {
        return {otherReadingSlots.data(), otherReadingCount};
    }

    friend bool operator==(const ParsedEpoch&, const ParsedEpoch&) = default;
};

} // namespace stamplet
