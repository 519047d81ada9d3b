#pragma once

namespace stamplet {

// A recognised instant. `hasSubSecond` follows the recognised format, not the value: it selects
// the display form with milliseconds.
struct ParsedEpoch {
    double date = 0.0; // seconds since 1970-01-01T00:00:00Z
    bool hasSubSecond = false;

    friend bool operator==(const ParsedEpoch&, const ParsedEpoch&) = default;
};

} // namespace stamplet
