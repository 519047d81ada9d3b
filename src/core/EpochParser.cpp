#include "core/EpochParser.h"

#include "core/UnicodeUpperCase.h"
#include "core/UnicodeWhitespace.h"
#include "core/Utf8Text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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

// --- Eight characters at once ------------------------------------------------------------------

constexpr std::uint64_t everyByte(std::uint8_t value) {
    return std::uint64_t{0x0101010101010101} * value;
}

constexpr std::uint64_t highBits = everyByte(0x80);
constexpr std::uint64_t asciiZeros = everyByte('0');

// Eight characters as one little-endian 64-bit word: the first character is the lowest byte.
std::uint64_t loadEight(const char* characters) {
    std::uint64_t word = 0;
    std::memcpy(&word, characters, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The `count` (1 to 8) characters that end at `end`, after as many '0's as make eight: shorter
// runs of digits read like eight. The eight bytes before `end` must belong to the text.
std::uint64_t loadLast(const char* end, std::size_t count) {
    const std::uint64_t padding = (std::uint64_t{1} << (8 * (8 - count))) - 1;
    return (loadEight(end - 8) & ~padding) | (asciiZeros & padding);
}

// Zero when every byte is in 0x30..0x39: its high nibble is 3, and still 3 after adding 6. A carry
// out of one byte only happens when that byte already fails.
std::uint64_t digitFaults(std::uint64_t word) {
    constexpr std::uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0;
    return ((word & highNibbles) | (((word + 0x0606060606060606) & highNibbles) >> 4U)) ^
           0x3333333333333333;
}

// The value of eight ASCII digits, first most significant, combined pairwise by multiplication.
std::uint64_t eightDigitsValue(std::uint64_t word) {
    word -= asciiZeros;
    word = word * 10 + (word >> 8U);
    return (((word & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32U))) +
            (((word >> 16U) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32U)))) >>
           32U;
}

// The high bit of each byte from `low` to `high`. Right for bytes below 0x80 only: a byte above
// may carry into the next one, so callers also refuse every byte with its own high bit set.
constexpr std::uint64_t bytesBetween(std::uint64_t word, std::uint8_t low, std::uint8_t high) {
    return (word + everyByte(static_cast<std::uint8_t>(0x80 - low))) &
           ~(word + everyByte(static_cast<std::uint8_t>(0x7F - high))) & highBits;
}

// The high bit of each byte that is a hexadecimal digit, in either case.
std::uint64_t hexDigitBytes(std::uint64_t word) {
    const std::uint64_t lowerCase = word | everyByte(0x20);
    return (bytesBetween(word, '0', '9') | bytesBetween(lowerCase, 'a', 'f')) & ~word;
}

// The value of eight hexadecimal digits, first most significant. A digit keeps its low nibble;
// a letter, of either case, has bit 6 set and a low nibble one to six, nine short of its value.
std::uint32_t eightHexValue(std::uint64_t word) {
    const std::uint64_t nibbles = (word & everyByte(0x0F)) + ((word >> 6U) & everyByte(0x01)) * 9;
    const std::uint64_t bytes = ((nibbles << 4U) | (nibbles >> 8U)) & 0x00FF00FF00FF00FF;
    const std::uint64_t halves = ((bytes << 8U) | (bytes >> 16U)) & 0x0000FFFF0000FFFF;
    return static_cast<std::uint32_t>((halves << 16U) | (halves >> 32U));
}

constexpr std::array<std::uint64_t, 9> powersOfTen = {1,      10,      100,      1000,     10000,
                                                      100000, 1000000, 10000000, 100000000};

struct DigitRun {
    std::uint64_t value; // meaningless unless valid
    bool valid;
};

// Exactly `length` (8 to 19) ASCII decimal digits from `digits`, so the value always fits.
// Inlined wherever it is used: as a call it would cost about as much as the reading.
template <std::size_t length>
[[gnu::always_inline]] inline DigitRun readDigits(const char* digits) {
    static_assert(length >= 8 && length <= 19);
    std::uint64_t value = 0;
    std::uint64_t faults = 0;
    std::size_t index = 0;
    for (; index + 8 <= length; index += 8) {
        const std::uint64_t word = loadEight(digits + index);
        faults |= digitFaults(word);
        value = value * 100000000 + eightDigitsValue(word);
    }
    if constexpr (length % 8 != 0) {
        const std::uint64_t word = loadLast(digits + length, length % 8);
        faults |= digitFaults(word);
        value = value * powersOfTen[length % 8] + eightDigitsValue(word);
    }
    return {value, faults == 0};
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
    const DigitRun count = readDigits<length>(digits);
    if (!count.valid)
        return std::nullopt;
    return insideWindowOnly({toDouble(count.value) / unitsPerSecond, hasSubSecond, kind});
}

// Fractions longer than the short cut takes, up to any length. Kept out of line, like the
// upper-casing of ULIDs, so that the common shapes do not pay for their registers and stack.
[[gnu::noinline]] std::optional<ParsedEpoch> parseLongFraction(std::string_view text) {
    if (!isAsciiDigit(text.back()) || !readDigits<secondsDigits>(text.data()).valid ||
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
    const DigitRun whole = readDigits<secondsDigits>(text.data());
    const std::uint64_t fraction = loadLast(text.data() + text.size(), fractionDigits);
    if (!whole.valid || digitFaults(fraction) != 0)
        return std::nullopt;
    const std::uint64_t scaled =
        whole.value * powersOfTen[fractionDigits] + eightDigitsValue(fraction);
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
    const std::uint64_t seconds = loadEight(text);
    if ((hexDigitBytes(seconds) & hexDigitBytes(loadEight(text + 8)) &
         hexDigitBytes(loadEight(text + 16))) != highBits)
        return std::nullopt;
    return insideWindowOnly(
        {static_cast<double>(eightHexValue(seconds)), false, EpochKind::objectId});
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
        missing |= word.hexPlaces & ~hexDigitBytes(loadEight(text + word.start));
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
    return {eightHexValue(loadEight(text)), eightHexValue(loadLast(text + 13, 4)),
            eightHexValue(loadLast(text + 18, 3))};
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
    const std::uint64_t high = eightHexValue(loadEight(text));
    const std::uint64_t low = eightHexValue(loadLast(text + 13, 4));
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
    const DigitRun digits = readDigits<length>(text);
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

// --- Display text ---------------------------------------------------------------------------
// Integer arithmetic and fixed-width digits only: no locale, stream, libm call or allocation.

struct CivilDate {
    std::uint32_t year;
    std::uint32_t month;
    std::uint32_t day;
};

// Gregorian date of a count of days since 1970-01-01, for years 1 to 9999 (and somewhat beyond),
// in 32-bit arithmetic whose divisions are by constants: Neri and Schneider, "Euclidean affine
// functions and their application to calendar algorithms" (2022). The count is first moved
// forward by 82 whole 400-year cycles so that every value stays unsigned.
CivilDate civilFromDays(std::int64_t days) {
    constexpr std::uint32_t cycles = 82;
    constexpr std::uint32_t shift = 719468 + 146097 * cycles; // also moves the year to March
    const auto n = static_cast<std::uint32_t>(days + shift);
    const std::uint32_t n1 = 4 * n + 3;
    const std::uint32_t century = n1 / 146097;
    const std::uint32_t dayOfCentury = n1 % 146097 / 4;
    const std::uint32_t n2 = 4 * dayOfCentury + 3;
    const std::uint64_t p2 = std::uint64_t{2939745} * n2;
    const auto yearOfCentury = static_cast<std::uint32_t>(p2 >> 32U);
    const std::uint32_t dayOfYear = static_cast<std::uint32_t>(p2) / 2939745 / 4;
    const std::uint32_t n3 = 2141 * dayOfYear + 197913;
    const std::uint32_t monthFromMarch = n3 >> 16U;
    const std::uint32_t day = (n3 & 0xFFFFU) / 2141 + 1;
    const std::uint32_t januaryOrFebruary = dayOfYear >= 306 ? 1 : 0;
    return {100 * century + yearOfCentury - 400 * cycles + januaryOrFebruary,
            januaryOrFebruary != 0 ? monthFromMarch - 12 : monthFromMarch, day};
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

struct TimeOfDay {
    std::uint32_t hour;
    std::uint32_t minute;
    std::uint32_t second;
};

// Hour and minute of the day both straight from the second, not one after the other, so that
// the short computations run side by side.
TimeOfDay timeOfDay(std::uint32_t secondOfDay) {
    const std::uint32_t hour = secondOfDay / 3600;
    const std::uint32_t minuteOfDay = secondOfDay / 60;
    return {hour, minuteOfDay - hour * 60, secondOfDay - minuteOfDay * 60};
}

// Writes "Thh:mm:ss" or "Thh:mm:ss.mmm" after the date at `out` and returns the whole length.
std::size_t writeTime(char* out, TimeOfDay time, std::uint32_t milliseconds, bool hasSubSecond) {
    out[10] = 'T';
    writeTwoDigits(out + 11, time.hour);
    out[13] = ':';
    writeTwoDigits(out + 14, time.minute);
    out[16] = ':';
    writeTwoDigits(out + 17, time.second);
    if (!hasSubSecond)
        return 19;
    out[19] = '.';
    out[20] = static_cast<char>('0' + milliseconds / 100);
    writeTwoDigits(out + 21, milliseconds % 100);
    return 23;
}

// Writes "YYYY-MM-DDThh:mm:ss" or "YYYY-MM-DDThh:mm:ss.mmm" and returns the length written.
std::size_t writeFields(char* out, CivilDate date, TimeOfDay time, std::uint32_t milliseconds,
                        bool hasSubSecond) {
    writeTwoDigits(out, date.year / 100);
    writeTwoDigits(out + 2, date.year % 100);
    out[4] = '-';
    writeTwoDigits(out + 5, date.month);
    out[7] = '-';
    writeTwoDigits(out + 8, date.day);
    return writeTime(out, time, milliseconds, hasSubSecond);
}

// Any instant from year 1 to 9999, and an offset added to it.
std::size_t writeDateTime(char* out, std::int64_t wholeSeconds, std::uint64_t milliseconds,
                          bool hasSubSecond) {
    // Only an offset added by a caller can leave the four-digit years.
    wholeSeconds = std::clamp(wholeSeconds, static_cast<std::int64_t>(earliestDisplayable),
                              static_cast<std::int64_t>(latestDisplayable));
    const std::int64_t days = floorDivide(wholeSeconds, 86400);
    const auto secondOfDay = static_cast<std::uint32_t>(wholeSeconds - days * 86400);
    return writeFields(out, civilFromDays(days), timeOfDay(secondOfDay),
                       static_cast<std::uint32_t>(milliseconds), hasSubSecond);
}

// Every instant the recognizer yields lies between 1970 and 2100, where every fourth year is a
// leap year (2000 is one; 2100, the first that breaks the rule, is not reached). There the
// calendar needs no centuries and the arithmetic no signs.
constexpr double leapEveryFourYearsEnd = 4102444800.0; // 2100-01-01T00:00:00Z

bool inLeapEveryFourYears(double seconds) {
    return seconds >= 0.0 && seconds < leapEveryFourYearsEnd;
}

// From 1968, the last leap year before 1970, to 2100 the text of each year, and for each day of a
// year counted from March 1 (so that the leap day is the last one) the text of its month and
// day: one look-up each instead of divisions.
constexpr std::uint32_t firstTabledYear = 1968;

constexpr std::array<std::array<char, 4>, 133> makeYearTexts() {
    std::array<std::array<char, 4>, 133> texts{};
    for (std::uint32_t index = 0; index < texts.size(); ++index) {
        std::uint32_t year = firstTabledYear + index;
        for (std::size_t place = 4; place-- > 0; year /= 10)
            texts[index][place] = static_cast<char>('0' + year % 10);
    }
    return texts;
}

constexpr std::array<std::array<char, 4>, 366> makeMonthDayTexts() {
    constexpr std::array<std::uint32_t, 12> lengthsFromMarch = {31, 30, 31, 30, 31, 31,
                                                                30, 31, 30, 31, 31, 29};
    std::array<std::array<char, 4>, 366> texts{};
    std::size_t dayOfYear = 0;
    for (std::uint32_t index = 0; index < lengthsFromMarch.size(); ++index) {
        const std::uint32_t month = (index + 2) % 12 + 1;
        for (std::uint32_t day = 1; day <= lengthsFromMarch[index]; ++day, ++dayOfYear)
            texts[dayOfYear] = {
                static_cast<char>('0' + month / 10), static_cast<char>('0' + month % 10),
                static_cast<char>('0' + day / 10), static_cast<char>('0' + day % 10)};
    }
    return texts;
}

constexpr std::array<std::array<char, 4>, 133> yearTexts = makeYearTexts();
constexpr std::array<std::array<char, 4>, 366> monthDayTexts = makeMonthDayTexts();

// Writes "YYYY-MM-DD" for a count of days since 1970-01-01 that stays before 2100-03-01: whole
// cycles of four years counted from 1968-03-01 (the leap day then closes each cycle), and the
// day within the year.
void writeDateBefore2100(char* out, std::uint32_t days) {
    constexpr std::uint32_t daysFromMarch1968 = 671;
    const std::uint32_t n = 4 * (days + daysFromMarch1968) + 3;
    const std::uint32_t yearsFromMarch1968 = n / 1461;
    const std::uint32_t dayOfYear = n % 1461 / 4;
    const std::uint32_t januaryOrFebruary = dayOfYear >= 306 ? 1 : 0;
    const std::array<char, 4>& monthDay = monthDayTexts[dayOfYear];
    std::memcpy(out, yearTexts[yearsFromMarch1968 + januaryOrFebruary].data(), 4);
    out[4] = '-';
    std::memcpy(out + 5, monthDay.data(), 2);
    out[7] = '-';
    std::memcpy(out + 8, monthDay.data() + 2, 2);
}

// The same truncation as truncatedMilliseconds, for seconds that are not negative (and the
// counts below 2^63, so that the conversions are the plain signed ones).
std::int64_t truncatedMillisecondsSince1970(double seconds) {
    const double product = seconds * 1000.0;
    auto milliseconds = static_cast<std::int64_t>(product);
    if (product - static_cast<double>(milliseconds) >= 0.5 &&
        static_cast<double>(milliseconds + 1) / 1000.0 <= seconds)
        ++milliseconds;
    return milliseconds;
}

std::size_t writeDateTimeBefore2100(char* out, double seconds, bool hasSubSecond) {
    if (!hasSubSecond) {
        const auto wholeSeconds = static_cast<std::uint32_t>(static_cast<std::int64_t>(seconds));
        const std::uint32_t days = wholeSeconds / 86400;
        writeDateBefore2100(out, days);
        return writeTime(out, timeOfDay(wholeSeconds - days * 86400), 0, false);
    }
    // The day and the whole seconds both straight from the count of milliseconds, side by side.
    const auto total = static_cast<std::uint64_t>(truncatedMillisecondsSince1970(seconds));
    const std::uint64_t wholeSeconds = total / 1000;
    const auto days = static_cast<std::uint32_t>(total / 86400000);
    writeDateBefore2100(out, days);
    return writeTime(out, timeOfDay(static_cast<std::uint32_t>(wholeSeconds) - days * 86400),
                     static_cast<std::uint32_t>(total - wholeSeconds * 1000), true);
}

} // namespace

std::optional<ParsedEpoch> EpochParser::parse(std::string_view text) {
    // A value copied or selected on its own rarely has whitespace around it, and printable
    // ASCII at both ends is none, so the Unicode decoding is needed only for the others.
    if (text.empty() || !isPrintableAscii(text.front()) || !isPrintableAscii(text.back()))
        text = UnicodeWhitespace::trim(text);
    return recognise(text);
}

std::size_t writeIsoString(const ParsedEpoch& parsed, char* out) {
    std::size_t length = 0;
    if (inLeapEveryFourYears(parsed.date)) {
        length = writeDateTimeBefore2100(out, parsed.date, parsed.hasSubSecond);
    } else {
        const DisplayedInstant instant = displayedInstant(parsed);
        length =
            writeDateTime(out, instant.wholeSeconds, instant.milliseconds, parsed.hasSubSecond);
    }
    out[length] = 'Z';
    return length + 1;
}

std::size_t writeIsoStringWithOffset(const ParsedEpoch& parsed, int offsetSeconds, char* out) {
    const DisplayedInstant instant = displayedInstant(parsed);
    const std::size_t length = writeDateTime(out, instant.wholeSeconds + offsetSeconds,
                                             instant.milliseconds, parsed.hasSubSecond);
    const auto offsetMinutes = static_cast<std::uint64_t>(std::abs(offsetSeconds) / 60);
    out[length] = offsetSeconds < 0 ? '-' : '+';
    writeTwoDigits(out + length + 1, offsetMinutes / 60 % 100);
    out[length + 3] = ':';
    writeTwoDigits(out + length + 4, offsetMinutes % 60);
    return length + 6;
}

std::string isoString(const ParsedEpoch& parsed) {
    char text[maxIsoStringLength];
    return std::string(text, writeIsoString(parsed, text));
}

std::int64_t displayedMilliseconds(const ParsedEpoch& parsed) {
    const DisplayedInstant instant = displayedInstant(parsed);
    return instant.wholeSeconds * 1000 + static_cast<std::int64_t>(instant.milliseconds);
}

} // namespace stamplet
