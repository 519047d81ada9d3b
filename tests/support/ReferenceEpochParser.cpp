#include "ReferenceEpochParser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <locale.h>
#include <string>
#include <vector>
#include <wctype.h>

// Nothing here comes from src/core but the record the answers are given in: the characters are
// decoded and upper-cased by the C library, numbers are read by std::from_chars and strtod, and
// the calendar and the constants come from std::chrono. A fault in the program's own helpers
// therefore shows as a disagreement instead of being made twice.

namespace stamplet {

namespace {

using namespace std::chrono_literals;
using std::chrono::days;
using std::chrono::milliseconds;
using std::chrono::sys_days;
using std::chrono::sys_seconds;
using std::chrono::year;

double secondsSince1970(sys_seconds instant) {
    return static_cast<double>(instant.time_since_epoch().count());
}

// --- The C library's UTF-8 ------------------------------------------------------------------

// A byte that begins no well-formed UTF-8 sequence stands for itself as this, which no table
// below contains.
constexpr char32_t notACharacter = 0xFFFFFFFF;

locale_t utf8Locale() {
    static const locale_t locale = [] {
        const locale_t made = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
        if (made == locale_t{}) {
            std::fputs("ReferenceEpochParser: the C.UTF-8 locale is missing\n", stderr);
            std::abort();
        }
        return made;
    }();
    return locale;
}

// The text's characters as mbrtowc decodes them in the C.UTF-8 locale, which refuses overlong
// forms and surrogates but takes values above U+10FFFF; those are refused here.
std::u32string decoded(std::string_view text) {
    const locale_t previous = uselocale(utf8Locale());
    std::u32string characters;
    std::mbstate_t state{};
    std::size_t index = 0;
    while (index < text.size()) {
        wchar_t character = 0;
        const std::size_t rest = text.size() - index;
        const std::size_t length = std::mbrtowc(&character, text.data() + index, rest, &state);
        if (length == 0) { // the byte 0
            characters += U'\0';
            index += 1;
        } else if (length > rest || static_cast<char32_t>(character) > 0x10FFFF) {
            characters += notACharacter; // (size_t)-1 or -2: not a whole sequence
            state = std::mbstate_t{};
            index += 1;
        } else {
            characters += static_cast<char32_t>(character);
            index += length;
        }
    }
    uselocale(previous);
    return characters;
}

// The space separators (general category Zs), the controls U+0009 to U+000D and U+0085, and the
// line and paragraph separators.
constexpr std::array<char32_t, 25> whitespace = {
    0x0009, 0x000A, 0x000B, 0x000C, 0x000D, 0x0020, 0x0085, 0x00A0, 0x1680,
    0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
    0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

bool isWhitespace(char32_t character) {
    return std::find(whitespace.begin(), whitespace.end(), character) != whitespace.end();
}

std::u32string trimmed(const std::u32string& characters) {
    const auto first = std::find_if_not(characters.begin(), characters.end(), isWhitespace);
    const auto last = std::find_if_not(characters.rbegin(), characters.rend(), isWhitespace);
    if (first == characters.end())
        return {};
    return std::u32string(first, last.base());
}

// The characters as ASCII text, or nothing when one of them is not ASCII: every format but the
// ULID is spelled in ASCII only.
std::optional<std::string> asAscii(const std::u32string& characters) {
    std::string text;
    for (const char32_t character : characters) {
        if (character >= 0x80)
            return std::nullopt;
        text += static_cast<char>(character);
    }
    return text;
}

// The full upper-case mapping. The C library maps one character to one; the characters that
// upper-case into several Latin letters are listed from Unicode's SpecialCasing.txt. The other
// characters that upper-case into several (Greek, Armenian, and Latin letters with a
// combining mark) always yield a character outside ASCII, and so does their single mapping.
std::u32string upperCased(const std::u32string& characters) {
    struct Special {
        char32_t character;
        std::u32string_view upperCase;
    };
    constexpr std::array<Special, 8> specials = {{{0x00DF, U"SS"},
                                                  {0xFB00, U"FF"},
                                                  {0xFB01, U"FI"},
                                                  {0xFB02, U"FL"},
                                                  {0xFB03, U"FFI"},
                                                  {0xFB04, U"FFL"},
                                                  {0xFB05, U"ST"},
                                                  {0xFB06, U"ST"}}};
    std::u32string upper;
    for (const char32_t character : characters) {
        const auto special =
            std::find_if(specials.begin(), specials.end(), [character](const Special& entry) {
                return entry.character == character;
            });
        if (special != specials.end())
            upper += special->upperCase;
        else if (character == notACharacter)
            upper += character;
        else
            upper +=
                static_cast<char32_t>(towupper_l(static_cast<wint_t>(character), utf8Locale()));
    }
    return upper;
}

// --- Patterns and numbers -------------------------------------------------------------------

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

bool isHexDigit(char character) {
    return isDigit(character) || (character >= 'a' && character <= 'f') ||
           (character >= 'A' && character <= 'F');
}

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

bool allHexDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), isHexDigit);
}

// Text to double: the decimal number, rounded to the nearest double, in the C locale.
double decimalValue(std::string_view text) {
    static const locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t{});
    const std::string terminated(text);
    char* end = nullptr;
    const double value = strtod_l(terminated.c_str(), &end, cLocale);
    if (end != terminated.c_str() + terminated.size())
        std::abort(); // the patterns let only digits and one "." through
    return value;
}

// Text to unsigned integer of the given width and radix; nothing when it does not fit.
template <typename Unsigned>
std::optional<Unsigned> unsignedValue(std::string_view text, int radix) {
    Unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, radix);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

ParsedEpoch fromMilliseconds(std::uint64_t count, EpochKind kind) {
    return {static_cast<double>(count) / 1000.0, true, kind};
}

// --- The five formats, in the order they are tried --------------------------------------------

// ^\d{10}$, ^\d{10}\.\d+$, ^\d{13}$ and ^\d{16}$, in this order.
std::optional<ParsedEpoch> parseDecimal(std::string_view text) {
    if (text.size() == 10 && allDigits(text))
        return ParsedEpoch{decimalValue(text), false, EpochKind::unixSeconds};
    if (text.size() > 11 && allDigits(text.substr(0, 10)) && text[10] == '.' &&
        allDigits(text.substr(11)))
        return ParsedEpoch{decimalValue(text), true, EpochKind::unixSecondsWithFraction};
    if (text.size() == 13 && allDigits(text))
        return ParsedEpoch{decimalValue(text) / 1000.0, true, EpochKind::unixMilliseconds};
    if (text.size() == 16 && allDigits(text))
        return ParsedEpoch{decimalValue(text) / 1000000.0, true, EpochKind::unixMicroseconds};
    return std::nullopt;
}

// ^[0-9a-fA-F]{24}$; the first eight digits count seconds.
std::optional<ParsedEpoch> parseMongoObjectId(std::string_view text) {
    if (text.size() != 24 || !allHexDigits(text))
        return std::nullopt;
    const auto seconds = unsignedValue<std::uint32_t>(text.substr(0, 8), 16);
    if (!seconds)
        return std::nullopt;
    return ParsedEpoch{static_cast<double>(*seconds), false, EpochKind::objectId};
}

// ^[0-9A-HJKMNP-TV-Z]{26}$ on the upper-cased text; the first ten characters count
// milliseconds, five bits each.
std::optional<ParsedEpoch> parseULID(const std::u32string& characters) {
    constexpr std::u32string_view alphabet = U"0123456789ABCDEFGHJKMNPQRSTVWXYZ";
    const std::u32string upper = upperCased(characters);
    if (upper.size() != 26)
        return std::nullopt;
    std::uint64_t count = 0;
    for (std::size_t index = 0; index < upper.size(); ++index) {
        const std::size_t digit = alphabet.find(upper[index]);
        if (digit == std::u32string_view::npos)
            return std::nullopt;
        if (index < 10)
            count = count * 32 + digit;
    }
    return fromMilliseconds(count, EpochKind::ulid);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// A count of 100-nanosecond ticks since 1582-10-15, split into whole milliseconds and the ticks
// left over before each goes to double, so that a whole millisecond stays whole.
ParsedEpoch fromGregorianTicks(std::uint64_t count, EpochKind kind) {
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
    const Ticks since1970 = Ticks{static_cast<std::int64_t>(count)} -
                            (sys_days{year{1970} / std::chrono::January / 1} -
                             sys_days{year{1582} / std::chrono::October / 15});
    const milliseconds whole = std::chrono::floor<milliseconds>(since1970);
    const Ticks rest = since1970 - whole;
    return {static_cast<double>(whole.count()) / 1000.0 + static_cast<double>(rest.count()) / 1e7,
            true, kind};
}

// ^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[1-7][0-9a-fA-F]{3}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$, then the
// time fields of versions 1, 6 and 7 read from the 32 digits without the hyphens.
std::optional<ParsedEpoch> parseUUID(std::string_view text) {
    const std::vector<std::string_view> groups = split(text, '-');
    constexpr std::array<std::size_t, 5> groupLengths = {8, 4, 4, 4, 12};
    if (groups.size() != groupLengths.size())
        return std::nullopt;
    std::string hex;
    for (std::size_t group = 0; group < groups.size(); ++group) {
        if (groups[group].size() != groupLengths[group] || !allHexDigits(groups[group]))
            return std::nullopt;
        hex += groups[group];
    }
    if (hex[12] < '1' || hex[12] > '7')
        return std::nullopt;
    const auto digits = [&hex](std::size_t start, std::size_t end) {
        return *unsignedValue<std::uint64_t>(std::string_view(hex).substr(start, end - start), 16);
    };
    switch (hex[12]) {
    case '1':
        return fromGregorianTicks(digits(0, 8) | (digits(8, 12) << 32U) | (digits(13, 16) << 48U),
                                  EpochKind::uuidVersion1);
    case '6':
        return fromGregorianTicks((digits(0, 8) << 28U) | (digits(8, 12) << 12U) | digits(13, 16),
                                  EpochKind::uuidVersion6);
    case '7':
        return fromMilliseconds(digits(0, 12), EpochKind::uuidVersion7);
    default:
        return std::nullopt;
    }
}

double minDate() {
    return secondsSince1970(sys_days{year{2001} / std::chrono::January / 1});
}

double maxDate() {
    return secondsSince1970(sys_days{year{2100} / std::chrono::January / 1} - 1s);
}

bool insideWindow(double seconds) {
    return seconds >= minDate() && seconds <= maxDate();
}

void addOtherReading(ParsedEpoch& parsed, double date, EpochKind kind) {
    if (insideWindow(date) && parsed.otherReadingCount < ParsedEpoch::maxOtherReadings)
        parsed.otherReadingSlots[parsed.otherReadingCount++] = OtherReading{date, kind};
}

std::uint64_t millisecondsSince1970(sys_days day, milliseconds time) {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<milliseconds>(day.time_since_epoch() + time).count());
}

// ^\d{17,19}$: milliseconds since Twitter's epoch above the low 22 bits. The same digits are
// also read as Discord's Snowflake and, with 19 digits, as Unix nanoseconds.
std::optional<ParsedEpoch> parseSnowflake(std::string_view text) {
    if (text.size() < 17 || text.size() > 19 || !allDigits(text))
        return std::nullopt;
    const auto id = unsignedValue<std::uint64_t>(text, 10);
    if (!id)
        return std::nullopt;
    const std::uint64_t twitterEpoch = millisecondsSince1970(
        sys_days{year{2010} / std::chrono::November / 4}, 1h + 42min + 54657ms);
    const std::uint64_t discordEpoch =
        millisecondsSince1970(sys_days{year{2015} / std::chrono::January / 1}, 0ms);
    ParsedEpoch parsed = fromMilliseconds((*id >> 22U) + twitterEpoch, EpochKind::snowflakeTwitter);
    if (text.size() == 19)
        addOtherReading(parsed,
                        static_cast<double>(*id / 1000000) / 1000.0 +
                            static_cast<double>(*id % 1000000) / 1e9,
                        EpochKind::unixNanoseconds);
    addOtherReading(parsed, static_cast<double>((*id >> 22U) + discordEpoch) / 1000.0,
                    EpochKind::snowflakeDiscord);
    return parsed;
}

std::optional<ParsedEpoch> recognise(const std::u32string& characters) {
    const std::optional<std::string> ascii = asAscii(characters);
    std::optional<ParsedEpoch> parsed;
    if (ascii)
        parsed = parseDecimal(*ascii);
    if (!parsed && ascii)
        parsed = parseMongoObjectId(*ascii);
    if (!parsed)
        parsed = parseULID(characters);
    if (!parsed && ascii)
        parsed = parseUUID(*ascii);
    if (!parsed && ascii)
        parsed = parseSnowflake(*ascii);
    return parsed;
}

// --- Display text -------------------------------------------------------------------------

// Instants from 0001-01-01T00:00:00Z to 9999-12-31T23:59:59Z keep four-digit years; the others,
// NaN among them, are shown at these ends.
const sys_seconds earliestShown = sys_days{year{1} / std::chrono::January / 1};
const sys_seconds latestShown = sys_days{year{10000} / std::chrono::January / 1} - 1s;

struct ShownInstant {
    sys_seconds second;
    milliseconds fraction;
};

// Whole seconds toward the past, or with sub-seconds the last whole millisecond whose count
// divided by 1000.0 is not later than the instant: the floor of the instant times 1000.0, or
// one more where that product came out just below a count it was made from.
ShownInstant shown(const ParsedEpoch& parsed) {
    double seconds = parsed.date;
    if (!(seconds >= secondsSince1970(earliestShown)))
        seconds = secondsSince1970(earliestShown);
    if (!(seconds <= secondsSince1970(latestShown)))
        seconds = secondsSince1970(latestShown);
    if (!parsed.hasSubSecond)
        return {sys_seconds{std::chrono::seconds{static_cast<std::int64_t>(std::floor(seconds))}},
                0ms};
    auto count = static_cast<std::int64_t>(std::floor(seconds * 1000.0));
    if (static_cast<double>(count + 1) / 1000.0 <= seconds)
        ++count;
    const std::chrono::sys_time<milliseconds> instant{milliseconds{count}};
    const sys_seconds second = std::chrono::floor<std::chrono::seconds>(instant);
    return {second, instant - second};
}

std::string dateAndTime(sys_seconds moment, milliseconds fraction, bool hasSubSecond) {
    const sys_days day = std::chrono::floor<days>(moment);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss timeOfDay{moment - day};
    char text[40];
    int length = std::snprintf(
        text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
        static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
        static_cast<int>(timeOfDay.hours().count()), static_cast<int>(timeOfDay.minutes().count()),
        static_cast<int>(timeOfDay.seconds().count()));
    if (hasSubSecond)
        length += std::snprintf(text + length, sizeof text - static_cast<std::size_t>(length),
                                ".%03d", static_cast<int>(fraction.count()));
    return std::string(text, static_cast<std::size_t>(length));
}

} // namespace

std::optional<ParsedEpoch> ReferenceEpochParser::parse(std::string_view text) {
    std::optional<ParsedEpoch> parsed = recognise(trimmed(decoded(text)));
    if (parsed && !insideWindow(parsed->date))
        parsed.reset();
    return parsed;
}

std::string ReferenceEpochParser::isoString(const ParsedEpoch& parsed) {
    const ShownInstant instant = shown(parsed);
    return dateAndTime(instant.second, instant.fraction, parsed.hasSubSecond) + "Z";
}

std::string ReferenceEpochParser::isoStringWithOffset(const ParsedEpoch& parsed,
                                                      int offsetSeconds) {
    const ShownInstant instant = shown(parsed);
    const sys_seconds local = std::clamp(instant.second + std::chrono::seconds{offsetSeconds},
                                         earliestShown, latestShown);
    const int offsetMinutes = std::abs(offsetSeconds) / 60;
    char offset[32];
    std::snprintf(offset, sizeof offset, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+',
                  offsetMinutes / 60, offsetMinutes % 60);
    return dateAndTime(local, instant.fraction, parsed.hasSubSecond) + offset;
}

} // namespace stamplet
