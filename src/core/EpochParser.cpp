#include "core/EpochParser.h"

#include "core/EightBytes.h"
#include "core/UnicodeUpperCase.h"
#include "core/UnicodeWhitespace.h"
#include "core/Utf8Text.h"

#include <array>
#include <charconv>
#include <cstdint>

namespace stamplet {

namespace {

// The recognizer classifies a text once: by its byte length, and by whether a "." follows ten
// characters. Each shape fits at most one format, so only that format's reader runs, and the
// order in which the formats take precedence never comes into play. The readers for the
// common, all-ASCII shapes look at eight bytes at a time and do not allocate; a long text that
// is no timestamp is refused after a few comparisons, without being copied.

constexpr int notADigit = -1;

// Crockford's base 32 in either case, so that ASCII text needs no upper-casing.
constexpr std::array<std::int8_t, 256> makeUlidValues() {
    std::array<std::int8_t, 256> values{};
    values.fill(notADigit);
    for (std::size_t position = 0; position < EpochParser::ulidAlphabet.size(); ++position) {
        const auto upper = static_cast<unsigned char>(EpochParser::ulidAlphabet[position]);
        values[upper] = static_cast<std::int8_t>(position);
        if (upper >= 'A' && upper <= 'Z')
            values[upper - 'A' + 'a'] = static_cast<std::int8_t>(position);
    }
    return values;
}

constexpr std::array<std::int8_t, 256> ulidValues = makeUlidValues();

bool isAsciiDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isPrintableAscii(char character) {
    return character > ' ' && character < '\x7F';
}

bool allAsciiDigits(std::string_view text) {
    for (const char character : text)
        if (!isAsciiDigit(character))
            return false;
    return true;
}

// For counts below 2^63, which is every count here but a Snowflake id itself: the signed
// conversion is one instruction on x86-64, the unsigned one a branch and several.
double toDouble(std::uint64_t count) {
    return static_cast<double>(static_cast<std::int64_t>(count));
}

bool insideWindow(double seconds) {
    return seconds >= EpochParser::minDate && seconds <= EpochParser::maxDate;
}

// Every reader answers only with instants inside the window, so the caller can hand its answer
// on as it is.
std::optional<ParsedEpoch> insideWindowOnly(const ParsedEpoch& parsed) {
    if (!insideWindow(parsed.date))
        return std::nullopt;
    return parsed;
}

ParsedEpoch fromMilliseconds(std::uint64_t milliseconds, EpochKind kind) {
    return {toDouble(milliseconds) / 1000.0, true, kind};
}

// --- Unix time in decimal digits --------------------------------------------------------------

constexpr std::size_t secondsDigits = 10;
constexpr std::size_t millisecondsDigits = 13;
constexpr std::size_t microsecondsDigits = 16;
constexpr std::size_t fractionStart = secondsDigits + 1; // after the "."

// Every count that can pass the window is below 2^53, so it converts exactly; larger ones still
// round to the nearest double like any decimal reading would.
template <std::size_t length>
std::optional<ParsedEpoch> parseCount(const char* digits, double unitsPerSecond, bool hasSubSecond,
                                      EpochKind kind) {
    const EightBytes::DigitRun count = EightBytes::readDigits<length>(digits);
    if (!count.valid)
        return std::nullopt;
    return insideWindowOnly({toDouble(count.value) / unitsPerSecond, hasSubSecond, kind});
}

// Fractions longer than the short cut takes, up to any length. Kept out of line, like the
// upper-casing of ULIDs, so that the common shapes do not pay for their registers and stack.
[[gnu::noinline]] std::optional<ParsedEpoch> parseLongFraction(std::string_view text) {
    if (!isAsciiDigit(text.back()) || !EightBytes::readDigits<secondsDigits>(text.data()).valid ||
        !allAsciiDigits(text.substr(fractionStart)))
        return std::nullopt;
    // from_chars rounds correctly to the nearest double however many fraction digits there are.
    double seconds = 0.0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seconds, std::chars_format::fixed);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return insideWindowOnly({seconds, true, EpochKind::unixSecondsWithFraction});
}

// Every integer up to 2^53 is a double, and so is every power of ten up to 10^22.
constexpr std::uint64_t exactDoubleLimit = std::uint64_t{1} << 53U;
constexpr std::array<double, 9> exactPowersOfTen = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// Ten digits, ".", and one to eight more, as one count over a power of ten; the caller has seen
// the "." and the length.
template <std::size_t fractionDigits>
std::optional<ParsedEpoch> parseShortFraction(std::string_view text) {
    static_assert(fractionDigits >= 1 && fractionDigits <= 8);
    const EightBytes::DigitRun whole = EightBytes::readDigits<secondsDigits>(text.data());
    const std::uint64_t fraction = EightBytes::loadLast(text.data() + text.size(), fractionDigits);
    if (!whole.valid || EightBytes::digitFaults(fraction) != 0)
        return std::nullopt;
    const std::uint64_t scaled =
        whole.value * EightBytes::powersOfTen[fractionDigits] + EightBytes::digitsValue(fraction);
    // Both numbers exact, so the one division rounds to the nearest double, as from_chars
    // would; a longer significand has to go the long way.
    if (scaled > exactDoubleLimit)
        return parseLongFraction(text);
    return insideWindowOnly({toDouble(scaled) / exactPowersOfTen[fractionDigits], true,
                             EpochKind::unixSecondsWithFraction});
}

// Ten digits, ".", at least one digit; the caller has seen the "." and the length.
std::optional<ParsedEpoch> parseSecondsWithFraction(std::string_view text) {
    switch (text.size() - fractionStart) {
    case 1:
        return parseShortFraction<1>(text);
    case 2:
        return parseShortFraction<2>(text);
    case 3:
        return parseShortFraction<3>(text);
    case 4:
        return parseShortFraction<4>(text);
    case 5:
        return parseShortFraction<5>(text);
    case 6:
        return parseShortFraction<6>(text);
    case 7:
        return parseShortFraction<7>(text);
    case 8:
        return parseShortFraction<8>(text);
    default:
        return parseLongFraction(text);
    }
}

// --- Object identifiers: 24 hexadecimal digits, the first 8 are seconds -----------------------

constexpr std::size_t objectIdLength = 24;

std::optional<ParsedEpoch> parseObjectId(const char* text) {
    using namespace EightBytes;
    const std::uint64_t seconds = load(text);
    if ((hexDigitBytes(seconds) & hexDigitBytes(load(text + 8)) & hexDigitBytes(load(text + 16))) !=
        highBits)
        return std::nullopt;
    return insideWindowOnly({static_cast<double>(hexValue(seconds)), false, EpochKind::objectId});
}

// --- ULIDs ------------------------------------------------------------------------------------

constexpr std::size_t ulidLength = 26;
constexpr std::size_t ulidTimeLength = 10;
// Upper-casing never shortens a text in characters, and no character that can become part of a
// ULID takes more than two bytes per upper-case character it yields (U+017F is two bytes for one
// "S"). So a ULID comes from 26 to 52 bytes of text, and anything else is refused unread.
constexpr std::size_t ulidMaxSourceBytes = 2 * ulidLength;

// Ten characters are 50 bits: no overflow.
std::uint64_t ulidMilliseconds(const char* upperOrLower) {
    std::uint64_t milliseconds = 0;
    for (std::size_t index = 0; index < ulidTimeLength; ++index)
        milliseconds =
            (milliseconds << 5U) |
            static_cast<std::uint8_t>(ulidValues[static_cast<unsigned char>(upperOrLower[index])]);
    return milliseconds;
}

// 26 ASCII characters of the alphabet, in any case. The loop is unrolled in full so that it
// stays 26 plain table look-ups (vectorized, they cost more than they save), and each time
// digit lands at its own place, so that the ten are combined as a tree, not one after another.
std::optional<ParsedEpoch> parseAsciiUlid(const char* text) {
    std::uint64_t milliseconds = 0;
    int refused = 0;
#pragma GCC unroll 26
    for (std::size_t index = 0; index < ulidLength; ++index) {
        const int value = ulidValues[static_cast<unsigned char>(text[index])];
        refused |= value;
        if (index < ulidTimeLength)
            milliseconds |= std::uint64_t{static_cast<std::uint8_t>(value)}
                            << (5 * (ulidTimeLength - 1 - index));
    }
    if (refused < 0)
        return std::nullopt;
    return insideWindowOnly(fromMilliseconds(milliseconds, EpochKind::ulid));
}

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

// Any text of 26 to 52 bytes, upper-cased in full first (U+00DF is "SS", U+017F "S", ...).
[[gnu::noinline]] std::optional<ParsedEpoch> parseUpperCasedUlid(std::string_view text) {
    const auto upper = upperCaseUlid(text);
    if (!upper)
        return std::nullopt;
    return insideWindowOnly(fromMilliseconds(ulidMilliseconds(upper->data()), EpochKind::ulid));
}

// --- UUIDs of versions 1, 6 and 7 -------------------------------------------------------------

constexpr std::size_t uuidLength = 36;
constexpr std::array<std::size_t, 4> uuidHyphens = {8, 13, 18, 23};
constexpr std::size_t uuidVersionIndex = 14;

// 100-nanosecond ticks from 1582-10-15T00:00:00Z to 1970-01-01T00:00:00Z.
constexpr std::int64_t gregorianToUnixTicks = 122192928000000000;
constexpr std::int64_t ticksPerMillisecond = 10000;

// The 36 characters as five words, and in each word the high bits of the places that must hold
// hexadecimal digits (all but the hyphens).
struct UuidWord {
    std::size_t start;
    std::uint64_t hexPlaces;
};

constexpr UuidWord uuidWord(std::size_t start) {
    std::uint64_t places = 0;
    for (std::size_t byte = 0; byte < 8; ++byte) {
        const std::size_t index = start + byte;
        if (index != uuidHyphens[0] && index != uuidHyphens[1] && index != uuidHyphens[2] &&
            index != uuidHyphens[3])
            places |= std::uint64_t{0x80} << (8 * byte);
    }
    return {start, places};
}

constexpr std::array<UuidWord, 5> uuidWords = {uuidWord(0), uuidWord(8), uuidWord(16), uuidWord(24),
                                               uuidWord(28)};

bool hasUuidShape(const char* text) {
    std::uint64_t missing = 0;
    for (const UuidWord& word : uuidWords)
        missing |= word.hexPlaces & ~EightBytes::hexDigitBytes(EightBytes::load(text + word.start));
    return missing == 0 && text[uuidHyphens[0]] == '-' && text[uuidHyphens[1]] == '-' &&
           text[uuidHyphens[2]] == '-' && text[uuidHyphens[3]] == '-';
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

UuidTimeFields uuidTimeFields(const char* text) {
    using namespace EightBytes;
    return {hexValue(load(text)), hexValue(loadLast(text + 13, 4)),
            hexValue(loadLast(text + 18, 3))};
}

ParsedEpoch decodeUUIDv1(const char* text) {
    const auto [timeLow, timeMid, timeHigh] = uuidTimeFields(text);
    return fromGregorianTicks(timeLow | (timeMid << 32U) | (timeHigh << 48U),
                              EpochKind::uuidVersion1);
}

ParsedEpoch decodeUUIDv6(const char* text) {
    const auto [timeHigh, timeMid, timeLow] = uuidTimeFields(text);
    return fromGregorianTicks((timeHigh << 28U) | (timeMid << 12U) | timeLow,
                              EpochKind::uuidVersion6);
}

ParsedEpoch decodeUUIDv7(const char* text) {
    const std::uint64_t high = EightBytes::hexValue(EightBytes::load(text));
    const std::uint64_t low = EightBytes::hexValue(EightBytes::loadLast(text + 13, 4));
    return fromMilliseconds((high << 16U) | low, EpochKind::uuidVersion7);
}

std::optional<ParsedEpoch> parseUUID(const char* text) {
    if (!hasUuidShape(text))
        return std::nullopt;
    switch (text[uuidVersionIndex]) {
    case '1':
        return insideWindowOnly(decodeUUIDv1(text));
    case '6':
        return insideWindowOnly(decodeUUIDv6(text));
    case '7':
        return insideWindowOnly(decodeUUIDv7(text));
    default: // versions 2 to 5 carry no time, and others are not defined
        return std::nullopt;
    }
}

// --- Snowflake identifiers --------------------------------------------------------------------

constexpr std::uint64_t snowflakeEpochMilliseconds = 1288834974657; // 2010-11-04T01:42:54.657Z
constexpr std::uint64_t discordEpochMilliseconds = 1420070400000;   // 2015-01-01T00:00:00Z
constexpr unsigned snowflakeShift = 22;
constexpr std::size_t nanosecondsDigits = 19;

void addOtherReading(ParsedEpoch& parsed, OtherReading reading) {
    if (insideWindow(reading.date) && parsed.otherReadingCount < ParsedEpoch::maxOtherReadings)
        parsed.otherReadingSlots[parsed.otherReadingCount++] = reading;
}

// Whole nanoseconds split before going to double, so an exact millisecond stays exact.
double fromNanoseconds(std::uint64_t nanoseconds) {
    return toDouble(nanoseconds / 1000000) / 1000.0 + toDouble(nanoseconds % 1000000) / 1e9;
}

// 17 to 19 digits: they stay below 2^64, and the shifted value plus the epoch below 2^53.
template <std::size_t length> std::optional<ParsedEpoch> parseSnowflake(const char* text) {
    // Every path returns this one object, so it is made in place in the caller's result: a copy
    // would read back the readings just stored in pieces, which the processor cannot forward.
    std::optional<ParsedEpoch> parsed;
    const EightBytes::DigitRun digits = EightBytes::readDigits<length>(text);
    if (!digits.valid)
        return parsed;
    const std::uint64_t id = digits.value;
    ParsedEpoch& reading = parsed.emplace(fromMilliseconds(
        (id >> snowflakeShift) + snowflakeEpochMilliseconds, EpochKind::snowflakeTwitter));
    if (!insideWindow(reading.date)) {
        parsed.reset();
        return parsed;
    }
    // The same digits as others commonly print them: Go, Prometheus and OpenTelemetry write
    // Unix nanoseconds with 19 digits, and Discord counts its Snowflakes from 2015.
    if constexpr (length == nanosecondsDigits)
        addOtherReading(reading, {fromNanoseconds(id), EpochKind::unixNanoseconds});
    addOtherReading(reading, {toDouble((id >> snowflakeShift) + discordEpochMilliseconds) / 1000.0,
                              EpochKind::snowflakeDiscord});
    return parsed;
}

// --- Dispatch ---------------------------------------------------------------------------------

// Only seconds with a fraction have a "." after ten characters, and no other format has one at
// all. Without it the length alone leaves one format; 36 bytes may still be a ULID spelled with
// characters that upper-case into letters, which can never have the hyphens of a UUID.
std::optional<ParsedEpoch> recognise(std::string_view text) {
    const char* characters = text.data();
    const std::size_t length = text.size();
    if (length > fractionStart && characters[secondsDigits] == '.')
        return parseSecondsWithFraction(text);
    switch (length) {
    case secondsDigits:
        return parseCount<secondsDigits>(characters, 1.0, false, EpochKind::unixSeconds);
    case millisecondsDigits:
        return parseCount<millisecondsDigits>(characters, 1000.0, true,
                                              EpochKind::unixMilliseconds);
    case microsecondsDigits:
        return parseCount<microsecondsDigits>(characters, 1000000.0, true,
                                              EpochKind::unixMicroseconds);
    case 17:
        return parseSnowflake<17>(characters);
    case 18:
        return parseSnowflake<18>(characters);
    case nanosecondsDigits:
        return parseSnowflake<nanosecondsDigits>(characters);
    case objectIdLength:
        return parseObjectId(characters);
    case ulidLength:
        if (auto parsed = parseAsciiUlid(characters))
            return parsed;
        return parseUpperCasedUlid(text);
    case uuidLength:
        if (auto parsed = parseUUID(characters))
            return parsed;
        return parseUpperCasedUlid(text);
    default:
        if (length > ulidLength && length <= ulidMaxSourceBytes)
            return parseUpperCasedUlid(text);
        return std::nullopt;
    }
}

} // namespace

std::optional<ParsedEpoch> EpochParser::parse(std::string_view text) {
    // A value copied or selected on its own rarely has whitespace around it, and printable
    // ASCII at both ends is none, so the Unicode decoding is needed only for the others.
    if (text.empty() || !isPrintableAscii(text.front()) || !isPrintableAscii(text.back()))
        text = UnicodeWhitespace::trim(text);
    return recognise(text);
}

} // namespace stamplet
