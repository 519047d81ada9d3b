/*
 * Turns each time text into one line with its Unix count. encode() reduces the text, or the clock
 * for "now", to whole seconds plus nanoseconds counted forward from them, and count() prints that
 * pair in the chosen unit. Because the nanoseconds are never negative, dropping their last digits
 * rounds toward the past on both sides of 1970.
 */
#include "app/cli/EncodeCommand.h"

#include "app/cli/LineInput.h"
#include "core/CivilCalendar.h"
#include "core/IsoTimeReader.h"
#include "core/UnicodeWhitespace.h"
#include "core/WallClockTime.h"

#include <chrono>
#include <string>

namespace stamplet {

namespace {

constexpr std::string_view nowText = "now";

// perSecond times nanosecondsPerUnit is 1000000000 in each row, and digits is the number of zeros
// in perSecond.
struct UnitScale {
    std::uint64_t perSecond;
    std::uint32_t nanosecondsPerUnit;
    std::size_t digits; // of a fraction in the unit
};

UnitScale scaleOf(EncodeCommand::Unit unit) {
    switch (unit) {
    case EncodeCommand::Unit::milliseconds:
        return {1000, 1000000, 3};
    case EncodeCommand::Unit::microseconds:
        return {1000000, 1000, 6};
    case EncodeCommand::Unit::nanoseconds:
        return {1000000000, 1, 9};
    case EncodeCommand::Unit::seconds:
        break;
    }
    return {1, 1000000000, 0};
}

std::string padded(std::uint64_t value, std::size_t digits) {
    std::string text = std::to_string(value);
    // 5 with 3 digits gives 005; without the zeros, 1 s and 5 ms would print as 15, not 1005.
    if (text.size() < digits)
        text.insert(0, digits - text.size(), '0');
    return text;
}

} // namespace

EncodeCommand::EncodeCommand(BufferedOutput& out, Unit unit, const TimeZoneSource* zone,
                             const Clock& clock)
    : out_(out), unit_(unit), zone_(zone), clock_(clock) {}

// Written out digit by digit rather than multiplied: 9999-12-31 in nanoseconds is past 2^63.
std::string EncodeCommand::count(std::int64_t seconds, std::uint32_t nanoseconds, Unit unit) {
    const UnitScale scale = scaleOf(unit);
    const std::uint64_t units = nanoseconds / scale.nanosecondsPerUnit;
    if (scale.digits == 0)
        return std::to_string(seconds);
    if (seconds >= 0) {
        // No leading zeros here: 0 s and 5 ms is 5, not 0005.
        if (seconds == 0)
            return std::to_string(units);
        return std::to_string(seconds) + padded(units, scale.digits);
    }
    // Handled apart because part below would be a full second: 1000 for milliseconds, one digit
    // too many.
    if (units == 0)
        return std::to_string(seconds) + std::string(scale.digits, '0');
    // -(s) + u/F = -((|s| - 1) + (F - u)/F)
    const auto whole = static_cast<std::uint64_t>(-(seconds + 1));
    // With -2 s and 500000000 ns in milliseconds, units is 500, whole is 1 and part is 500, which
    // gives -1500. Adding 1 before negating keeps the lowest 64-bit value from overflowing.
    const std::uint64_t part = scale.perSecond - units;
    std::string text(1, '-');
    // -1 s and 999 ms is -1, not -0001.
    if (whole == 0) {
        text += std::to_string(part);
    } else {
        text += std::to_string(whole);
        text += padded(part, scale.digits);
    }
    return text;
}

void EncodeCommand::encode(std::string_view text) {
    text = UnicodeWhitespace::trim(text);
    if (text.size() > maxTextBytes) {
        writeUnrecognised();
        return;
    }
    std::int64_t seconds = 0;
    std::uint32_t nanoseconds = 0;
    if (text == nowText) {
        const auto sinceEpoch =
            std::chrono::duration_cast<std::chrono::nanoseconds>(clock_.now().time_since_epoch())
                .count();
        // Floor division keeps the remainder in 0 to 999999999 before 1970 too: -1 ns becomes -1 s
        // and 999999999 ns.
        seconds = CivilCalendar::floorDivide(sinceEpoch, 1000000000);
        nanoseconds = static_cast<std::uint32_t>(sinceEpoch - seconds * 1000000000);
    } else {
        const std::optional<IsoTimeReader::Time> time = IsoTimeReader::read(text);
        if (!time) {
            writeUnrecognised();
            return;
        }
        nanoseconds = time->nanoseconds;
        // An offset in the text wins over zone_. It is subtracted: 12:00 at +02:00 is 10:00 UTC.
        if (time->offsetSeconds)
            seconds = time->wallClockSeconds - *time->offsetSeconds;
        else if (zone_ != nullptr)
            seconds = WallClockTime::toUnixSeconds(time->wallClockSeconds, *zone_);
        else
            seconds = time->wallClockSeconds;
    }
    out_.append(count(seconds, nanoseconds, unit_));
    out_.append('\n');
}

void EncodeCommand::writeUnrecognised() {
    ++unrecognisedCount_;
    out_.append('\n');
}

bool EncodeCommand::encodeLines(std::istream& in) {
    LineInput input(maxTextBytes);
    const bool readOk = input.forEach(
        in,
        [this](std::optional<std::string_view> text) {
            // A line over the bound still gets its own empty output line, so later lines keep
            // their place.
            if (text)
                encode(*text);
            else
                writeUnrecognised();
        },
        [this] { return out_.flush(); });
    readFailure_ = input.failure();
    return readOk;
}

} // namespace stamplet
