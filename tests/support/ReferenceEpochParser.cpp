#include "ReferenceEpochParser.h"

#include "core/EpochParser.h"
#include "core/UnicodeUpperCase.h"
#include "core/UnicodeWhitespace.h"
#include "core/Utf8Text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace stamplet {

namespace {

constexpr int notADigit = -1;

constexpr std::array<std::int8_t, 256> makeHexValues() {
    std::array<std::int8_t, 256> values{};
    values.fill(notADigit);
    for (int digit = 0; digit < 10; ++digit)
        values[static_cast<std::size_t>('0' + digit)] = static_cast<std::int8_t>(digit);
    for (int letter = 0; letter < 6; ++letter) {
        values[static_cast<std::size_t>('a' + letter)] = static_cast<std::int8_t>(10 + letter);
        values[static_cast<std::size_t>('A' + letter)] = static_cast<std::int8_t>(10 + letter);
    }
    return values;
}

constexpr std::array<std::int8_t, 256> makeUlidValues() {
    std::array<std::int8_t, 256> values{};
    values.fill(notADigit);
    for (std::size_t position = 0; position < EpochParser::ulidAlphabet.size(); ++position)
        values[static_cast<unsigned char>(EpochParser::ulidAlphabet[position])] =
            static_cast<std::int8_t>(position);
    return values;
}

constexpr std::array<std::int8_t, 256> hexValues = makeHexValues();
constexpr std::array<std::int8_t, 256> ulidValues = makeUlidValues();

int hexValue(char character) {
    return hexValues[static_cast<unsigned char>(character)];
}

bool isAsciiDigit(char character) {
    return character >= '0' && character <= '9';
}

bool allAsciiDigits(std::string_view text) {
    for (const char character : text)
        if (!isAsciiDigit(character))
            return false;
    return true;
}

bool allHexDigits(std::string_view text) {
    for (const char character : text)
        if (hexValue(character) == notADigit)
            return false;
    return true;
}

// The value of at most 19 ASCII decimal digits, or nothing when any character is not one.
std::optional<std::uint64_t> readDecimalDigits(std::string_view text) {
    if (!allAsciiDigits(text))
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char character : text)
        value = value * 10 + static_cast<unsigned>(character - '0');
    return value;
}

// For texts already known to be short runs of ASCII digits of the radix (at most 19 decimal or
// 16 hexadecimal digits), so the value always fits.
std::uint64_t readUnsigned(std::string_view digits, unsigned radix) {
    std::uint64_t value = 0;
    for (const char character : digits)
        value = value * radix + static_cast<unsigned>(hexValue(character));
    return value;
}

ParsedEpoch fromMilliseconds(std::uint64_t milliseconds, EpochKind kind) {
    return {static_cast<double>(milliseconds) / 1000.0, true, kind};
}

// --- Unix time in decimal digits --------------------------------------------------------------

constexpr std::size_t secondsDigits = 10;
constexpr std::size_t millisecondsDigits = 13;
constexpr std::size_t microsecondsDigits = 16;

std::optional<ParsedEpoch> parseSecondsWithFraction(std::string_view text) {
    // Ten digits, ".", at least one digit. The cheap checks at both ends come first so that a
    // long text that merely starts like a timestamp is usually refused without a scan.
    if (text.size() < secondsDigits + 2 || text[secondsDigits] != '.' ||
        !isAsciiDigit(text.back()) || !readDecimalDigits(text.substr(0, secondsDigits)) ||
        !allAsciiDigits(text.substr(secondsDigits + 1)))
        return std::nullopt;
    // from_chars rounds correctly to the nearest double however many fraction digits there are.
    double seconds = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return ParsedEpoch{seconds, true, EpochKind::unixSecondsWithFraction};
}

std::optional<ParsedEpoch> parseDecimal(std::string_view text) {
    const std::size_t length = text.size();
    // A text of 13 or 16 characters that is not all digits may still be seconds with a fraction.
    if (length == secondsDigits || length == millisecondsDigits || length == microsecondsDigits) {
        const auto digits = readDecimalDigits(text);
        if (!digits)
            return parseSecondsWithFraction(text);
        // Every count that can pass the window is below 2^53, so it converts exactly; larger
        // ones still round to the nearest double like any decimal reading would.
        const auto count = static_cast<double>(*digits);
        if (length == secondsDigits)
            return ParsedEpoch{count, false, EpochKind::unixSeconds};
        if (length == millisecondsDigits)
            return ParsedEpoch{count / 1000.0, true, EpochKind::unixMilliseconds};
        return ParsedEpoch{count / 1000000.0, true, EpochKind::unixMicroseconds};
    }
    return parseSecondsWithFraction(text);
}

// --- Object identifiers: 24 hexadecimal digits, the first 8 are seconds -----------------------

std::optional<ParsedEpoch> parseMongoObjectId(std::string_view text) {
    if (text.size() != 24 || !allHexDigits(text))
        return std::nullopt;
    return ParsedEpoch{static_cast<double>(readUnsigned(text.substr(0, 8), 16)), false,
                       EpochKind::objectId};
}

// --- ULIDs ------------------------------------------------------------------------------------

constexpr std::size_t ulidLength = 26;
constexpr std::size_t ulidTimeLength = 10;
// Upper-casing never shortens a text in characters, and no character that can become part of a
// ULID takes more than two bytes per upper-case character it yields (U+017F is two bytes for one
// "S"). So a ULID comes from 26 to 52 bytes of text, and anything else is refused unread.
constexpr std::size_t ulidMaxSourceBytes = 2 * ulidLength;

// The upper-cased text, when it is exactly 26 characters of the ULID alphabet.
std::optional<std::array<char, ulidLength>> upperCaseUlid(std::string_view text) {
    std::array<char, ulidLength> upper{};
    std::size_t count = 0;
    while (!text.empty()) {
        const auto byte = static_cast<unsigned char>(text.front());
        if (byte < 0x80) { // the usual case, kept free of decoding
            const char letter = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A')
                                                           : static_cast<char>(byte);
            if (count == ulidLength || ulidValues[static_cast<unsigned char>(letter)] == notADigit)
                return std::nullopt;
            upper[count++] = letter;
            text.remove_prefix(1);
            continue;
        }
        const Utf8Text::Character character = Utf8Text::first(text);
        text.remove_prefix(character.length);
        const std::string_view form = UnicodeUpperCase::asciiForm(character.codePoint);
        if (form.empty() || form.size() > ulidLength - count)
            return std::nullopt;
        for (const char letter : form) {
            if (ulidValues[static_cast<unsigned char>(letter)] == notADigit)
                return std::nullopt;
            upper[count++] = letter;
        }
    }
    if (count != ulidLength)
        return std::nullopt;
    return upper;
}

std::optional<ParsedEpoch> parseULID(std::string_view text) {
    if (text.size() < ulidLength || text.size() > ulidMaxSourceBytes)
        return std::nullopt;
    const auto upper = upperCaseUlid(text);
    if (!upper)
        return std::nullopt;
    std::uint64_t milliseconds = 0; // ten characters are 50 bits: no overflow
    for (std::size_t index = 0; index < ulidTimeLength; ++index) {
        const auto digit = ulidValues[static_cast<unsigned char>((*upper)[index])];
        milliseconds = (milliseconds << 5U) | static_cast<std::uint64_t>(digit);
    }
    return fromMilliseconds(milliseconds, EpochKind::ulid);
}

// --- UUIDs of versions 1, 6 and 7 -------------------------------------------------------------

constexpr std::size_t uuidLength = 36;
constexpr std::array<std::size_t, 4> uuidHyphens = {8, 13, 18, 23};
constexpr std::size_t uuidVersionIndex = 14;

// 100-nanosecond ticks from 1582-10-15T00:00:00Z to 1970-01-01T00:00:00Z.
constexpr std::int64_t gregorianToUnixTicks = 122192928000000000;
constexpr std::int64_t ticksPerMillisecond = 10000;

bool hasUuidShape(std::string_view text) {
    if (text.size() != uuidLength)
        return false;
    for (std::size_t index = 0; index < uuidLength; ++index) {
        const bool hyphenPlace = index == uuidHyphens[0] || index == uuidHyphens[1] ||
                                 index == uuidHyphens[2] || index == uuidHyphens[3];
        if (hyphenPlace ? text[index] != '-' : hexValue(text[index]) == notADigit)
            return false;
    }
    return text[uuidVersionIndex] >= '1' && text[uuidVersionIndex] <= '7';
}

// Splits the tick count into whole milliseconds and leftover ticks before going to double, so a
// UUID made at an exact millisecond displays that millisecond; converting the 60-bit count to
// double directly would round it by up to 16 ticks first.
ParsedEpoch fromGregorianTicks(std::uint64_t count, EpochKind kind) {
    const std::int64_t ticks = static_cast<std::int64_t>(count) - gregorianToUnixTicks;
    std::int64_t milliseconds = ticks / ticksPerMillisecond;
    std::int64_t rest = ticks % ticksPerMillisecond;
    if (rest < 0) { // keep the rest non-negative for times before 1970
        rest += ticksPerMillisecond;
        --milliseconds;
    }
    return {static_cast<double>(milliseconds) / 1000.0 + static_cast<double>(rest) / 10000000.0,
            true, kind};
}

// The hyphenated text keeps the hexadecimal digits that the layouts name at fixed places:
// digits 0..8 of the hyphen-free form are text 0..8, digits 8..12 are text 9..13 and digits
// 13..16 are text 15..18 (digit 12, text 14, being the version).
struct UuidTimeFields {
    std::uint64_t first;  // 8 digits
    std::uint64_t second; // 4 digits
    std::uint64_t third;  // 3 digits
};

UuidTimeFields uuidTimeFields(std::string_view text) {
    return {readUnsigned(text.substr(0, 8), 16), readUnsigned(text.substr(9, 4), 16),
            readUnsigned(text.substr(15, 3), 16)};
}

ParsedEpoch decodeUUIDv1(std::string_view text) {
    const auto [timeLow, timeMid, timeHigh] = uuidTimeFields(text);
    return fromGregorianTicks(timeLow | (timeMid << 32U) | (timeHigh << 48U),
                              EpochKind::uuidVersion1);
}

ParsedEpoch decodeUUIDv6(std::string_view text) {
    const auto [timeHigh, timeMid, timeLow] = uuidTimeFields(text);
    return fromGregorianTicks((timeHigh << 28U) | (timeMid << 12U) | timeLow,
                              EpochKind::uuidVersion6);
}

ParsedEpoch decodeUUIDv7(std::string_view text) {
    const auto [high, low, unused] = uuidTimeFields(text);
    return fromMilliseconds((high << 16U) | low, EpochKind::uuidVersion7);
}

std::optional<ParsedEpoch> parseUUID(std::string_view text) {
    if (!hasUuidShape(text))
        return std::nullopt;
    switch (text[uuidVersionIndex]) {
    case '1':
        return decodeUUIDv1(text);
    case '6':
        return decodeUUIDv6(text);
    case '7':
        return decodeUUIDv7(text);
    default: // versions 2 to 5 carry no time
        return std::nullopt;
    }
}

// --- Snowflake identifiers --------------------------------------------------------------------

constexpr std::uint64_t snowflakeEpochMilliseconds = 1288834974657; // 2010-11-04T01:42:54.657Z
constexpr std::uint64_t discordEpochMilliseconds = 1420070400000;   // 2015-01-01T00:00:00Z
constexpr unsigned snowflakeShift = 22;
constexpr std::size_t nanosecondsDigits = 19;

bool insideWindow(double seconds) {
    return seconds >= EpochParser::minDate && seconds <= EpochParser::maxDate;
}

void addOtherReading(ParsedEpoch& parsed, OtherReading reading) {
    if (insideWindow(reading.date) && parsed.otherReadingCount < ParsedEpoch::maxOtherReadings)
        parsed.otherReadingSlots[parsed.otherReadingCount++] = reading;
}

// Whole nanoseconds split before going to double, so an exact millisecond stays exact.
double fromNanoseconds(std::uint64_t nanoseconds) {
    return static_cast<double>(nanoseconds / 1000000) / 1000.0 +
           static_cast<double>(nanoseconds % 1000000) / 1e9;
}

std::optional<ParsedEpoch> parseSnowflake(std::string_view text) {
    if (text.size() < 17 || text.size() > 19)
        return std::nullopt;
    // 19 digits stay below 2^64, and the shifted value plus the epoch below 2^53.
    const auto digits = readDecimalDigits(text);
    if (!digits)
        return std::nullopt;
    const std::uint64_t id = *digits;
    ParsedEpoch parsed = fromMilliseconds((id >> snowflakeShift) + snowflakeEpochMilliseconds,
                                          EpochKind::snowflakeTwitter);
    // The same digits as others commonly print them: Go, Prometheus and OpenTelemetry write
    // Unix nanoseconds with 19 digits, and Discord counts its Snowflakes from 2015.
    if (text.size() == nanosecondsDigits)
        addOtherReading(parsed, {fromNanoseconds(id), EpochKind::unixNanoseconds});
    addOtherReading(
        parsed, {static_cast<double>((id >> snowflakeShift) + discordEpochMilliseconds) / 1000.0,
                 EpochKind::snowflakeDiscord});
    return parsed;
}

// --- Dispatch ---------------------------------------------------------------------------------

// Whitespace off both ends, one decoded character at a time.
std::string_view trimmed(std::string_view text) {
    while (!text.empty()) {
        const Utf8Text::Character head = Utf8Text::first(text);
        if (!UnicodeWhitespace::contains(head.codePoint))
            break;
        text.remove_prefix(head.length);
    }
    while (!text.empty()) {
        const Utf8Text::Character tail = Utf8Text::last(text);
        if (!UnicodeWhitespace::contains(tail.codePoint))
            break;
        text.remove_suffix(tail.length);
    }
    return text;
}

// One result object all the way to the caller (no copies of the record between the steps).
std::optional<ParsedEpoch> recognise(std::string_view text) {
    std::optional<ParsedEpoch> parsed = parseDecimal(text);
    if (!parsed)
        parsed = parseMongoObjectId(text);
    if (!parsed)
        parsed = parseULID(text);
    if (!parsed)
        parsed = parseUUID(text);
    if (!parsed)
        parsed = parseSnowflake(text);
    return parsed;
}

// --- Display text ---------------------------------------------------------------------------
// Integer arithmetic and fixed-width digits only: no locale, stream, libm call or allocation.

struct CivilDate {
    std::uint32_t year;
    std::uint32_t month;
    std::uint32_t day;
};

CivilDate civilFromDays(std::int64_t days) {
    const std::chrono::year_month_day date{
        std::chrono::sys_days{std::chrono::days{static_cast<int>(days)}}};
    return {static_cast<std::uint32_t>(static_cast<int>(date.year())),
            static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day())};
}

std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor < 0) ? quotient - 1 : quotient;
}

// std::floor is a library call on the baseline x86-64 instruction set; the value is finite and
// well inside the 64-bit range here.
std::int64_t floorToInteger(double value) {
    auto integer = static_cast<std::int64_t>(value);
    if (static_cast<double>(integer) > value)
        --integer;
    return integer;
}

constexpr std::array<char, 200> makeDigitPairs() {
    std::array<char, 200> pairs{};
    for (std::size_t value = 0; value < 100; ++value) {
        pairs[2 * value] = static_cast<char>('0' + value / 10);
        pairs[2 * value + 1] = static_cast<char>('0' + value % 10);
    }
    return pairs;
}

constexpr std::array<char, 200> digitPairs = makeDigitPairs();

void writeTwoDigits(char* destination, std::uint64_t value) {
    std::memcpy(destination, &digitPairs[2 * value], 2);
}

// Years 0001 to 9999 keep the four-digit form; the recognizer only yields 2001 to 2099, and
// anything a caller builds outside that (including NaN) is held to these ends.
constexpr double earliestDisplayable = -62135596800.0; // 0001-01-01T00:00:00Z
constexpr double latestDisplayable = 253402300799.0;   // 9999-12-31T23:59:59Z

double clampDisplayable(double seconds) {
    if (!(seconds >= earliestDisplayable))
        return earliestDisplayable;
    if (!(seconds <= latestDisplayable))
        return latestDisplayable;
    return seconds;
}

// Whole milliseconds of t, truncated toward the past. A count of milliseconds divided by 1000.0
// can multiply back to just below that count (2160495055107 gives 2160495055106.9998); when the
// next millisecond, divided the same way, is not later than t, t is that millisecond.
// The product is then at least half a millisecond above the floor (the rounding of the product
// and of that division stay below 0.06 ms for any displayable instant), so the division is only
// needed in that half.
std::int64_t truncatedMilliseconds(double seconds) {
    const double product = seconds * 1000.0;
    std::int64_t milliseconds = floorToInteger(product);
    if (product - static_cast<double>(milliseconds) >= 0.5 &&
        static_cast<double>(milliseconds + 1) / 1000.0 <= seconds)
        ++milliseconds;
    return milliseconds;
}

struct DisplayedInstant {
    std::int64_t wholeSeconds;
    std::uint64_t milliseconds; // 0 to 999
};

DisplayedInstant displayedInstant(const ParsedEpoch& parsed) {
    const double seconds = clampDisplayable(parsed.date);
    if (!parsed.hasSubSecond)
        return {floorToInteger(seconds), 0};
    const std::int64_t total = truncatedMilliseconds(seconds);
    const std::int64_t wholeSeconds = floorDivide(total, 1000);
    return {wholeSeconds, static_cast<std::uint64_t>(total - wholeSeconds * 1000)};
}

// Writes "YYYY-MM-DDThh:mm:ss" or "YYYY-MM-DDThh:mm:ss.mmm" and returns the length written.
std::size_t writeDateTime(char* out, std::int64_t wholeSeconds, std::uint64_t milliseconds,
                          bool hasSubSecond) {
    // Only an offset added by a caller can leave the four-digit years.
    wholeSeconds = std::clamp(wholeSeconds, static_cast<std::int64_t>(earliestDisplayable),
                              static_cast<std::int64_t>(latestDisplayable));
    const std::int64_t days = floorDivide(wholeSeconds, 86400);
    const auto secondOfDay = static_cast<std::uint32_t>(wholeSeconds - days * 86400);
    const CivilDate date = civilFromDays(days);
    const std::uint32_t year = date.year;
    writeTwoDigits(out, year / 100);
    writeTwoDigits(out + 2, year % 100);
    out[4] = '-';
    writeTwoDigits(out + 5, date.month);
    out[7] = '-';
    writeTwoDigits(out + 8, date.day);
    out[10] = 'T';
    writeTwoDigits(out + 11, secondOfDay / 3600);
    out[13] = ':';
    writeTwoDigits(out + 14, secondOfDay / 60 % 60);
    out[16] = ':';
    writeTwoDigits(out + 17, secondOfDay % 60);
    if (!hasSubSecond)
        return 19;
    out[19] = '.';
    out[20] = static_cast<char>('0' + milliseconds / 100);
    writeTwoDigits(out + 21, milliseconds % 100);
    return 23;
}

} // namespace

std::optional<ParsedEpoch> ReferenceEpochParser::parse(std::string_view text) {
    std::optional<ParsedEpoch> parsed = recognise(trimmed(text));
    if (parsed && !insideWindow(parsed->date))
        parsed.reset();
    return parsed;
}

std::string ReferenceEpochParser::isoString(const ParsedEpoch& parsed) {
    char out[maxIsoStringLength];
    const DisplayedInstant instant = displayedInstant(parsed);
    const std::size_t length =
        writeDateTime(out, instant.wholeSeconds, instant.milliseconds, parsed.hasSubSecond);
    out[length] = 'Z';
    return std::string(out, length + 1);
}

std::string ReferenceEpochParser::isoStringWithOffset(const ParsedEpoch& parsed,
                                                      int offsetSeconds) {
    char out[maxIsoStringWithOffsetLength];
    const DisplayedInstant instant = displayedInstant(parsed);
    const std::size_t length = writeDateTime(out, instant.wholeSeconds + offsetSeconds,
                                             instant.milliseconds, parsed.hasSubSecond);
    const auto offsetMinutes = static_cast<std::uint64_t>(std::abs(offsetSeconds) / 60);
    out[length] = offsetSeconds < 0 ? '-' : '+';
    writeTwoDigits(out + length + 1, offsetMinutes / 60 % 100);
    out[length + 3] = ':';
    writeTwoDigits(out + length + 4, offsetMinutes % 60);
    return std::string(out, length + 6);
}

} // namespace stamplet
