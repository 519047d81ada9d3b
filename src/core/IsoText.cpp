#include "core/IsoText.h"

#include "core/CivilCalendar.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

// Integer arithmetic and fixed-width digits only: no locale, stream, libm call or allocation.

namespace stamplet {

namespace {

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

// std::floor is a library call on the baseline x86-64 instruction set; the value is finite and
// well inside the 64-bit range here.
std::int64_t floorToInteger(double value) {
    auto integer = static_cast<std::int64_t>(value);
    if (static_cast<double>(integer) > value)
        --integer;
    return integer;
}

// The same for a value known not to be negative: the conversion alone, one instruction.
std::int64_t floorOfNonNegative(double value) {
    return static_cast<std::int64_t>(value);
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
// needed in that half. Callers that know the instant is not before 1970 pass the cheaper floor.
template <std::int64_t (*floorOf)(double) = floorToInteger>
std::int64_t truncatedMilliseconds(double seconds) {
    const double product = seconds * 1000.0;
    std::int64_t milliseconds = floorOf(product);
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
    const std::int64_t wholeSeconds = CivilCalendar::floorDivide(total, 1000);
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
    const std::int64_t days = CivilCalendar::floorDivide(wholeSeconds, 86400);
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

std::size_t writeDateTimeBefore2100(char* out, double seconds, bool hasSubSecond) {
    if (!hasSubSecond) {
        const auto wholeSeconds = static_cast<std::uint32_t>(floorOfNonNegative(seconds));
        const std::uint32_t days = wholeSeconds / 86400;
        writeDateBefore2100(out, days);
        return writeTime(out, timeOfDay(wholeSeconds - days * 86400), 0, false);
    }
    // The day and the whole seconds both straight from the count of milliseconds, side by side.
    const auto total =
        static_cast<std::uint64_t>(truncatedMilliseconds<floorOfNonNegative>(seconds));
    const std::uint64_t wholeSeconds = total / 1000;
    const auto days = static_cast<std::uint32_t>(total / 86400000);
    writeDateBefore2100(out, days);
    return writeTime(out, timeOfDay(static_cast<std::uint32_t>(wholeSeconds) - days * 86400),
                     static_cast<std::uint32_t>(total - wholeSeconds * 1000), true);
}

} // namespace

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
