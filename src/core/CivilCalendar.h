/*
 * Converts between dates and day counts by starting each year in March, which puts the leap day
 * last, and by splitting time into eras of 400 years, or 146097 days, that repeat exactly. The two
 * conversions undo each other, joined by the offset 719468, the days from 0000-03-01 to
 * 1970-01-01. Arguments are not checked, so months and days must already be in range.
 */
#pragma once

#include <cstdint>

namespace stamplet {

// The proleptic Gregorian calendar as counts of days since 1970-01-01 (day 0, a Thursday), for
// any year a 64-bit count reaches. Plain arithmetic (Howard Hinnant's "chrono-compatible
// low-level date algorithms"); the display texts have their own faster forms for 1970 to 2100.
class CivilCalendar {
public:
    struct Date {
        std::int64_t year;
        int month; // 1 to 12
        int day;   // 1 to 31

        friend bool operator==(const Date&, const Date&) = default;
    };

    static constexpr bool isLeapYear(std::int64_t year) {
        return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    }

    static constexpr int daysInMonth(std::int64_t year, int month) {
        constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
    }

    static constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
        year -= month <= 2 ? 1 : 0;
        // Division truncates toward zero, so a negative year is first lowered by 399: year -1
        // falls in era -1 as year 399 of it, and yearOfEra stays within 0 to 399.
        const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
        const std::int64_t yearOfEra = year - era * 400;
        const std::int64_t dayOfYear =
            (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
        const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
        return era * 146097 + dayOfEra - 719468;
    }

    static constexpr Date civilFromDays(std::int64_t days) {
        days += 719468;
        const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
        const std::int64_t dayOfEra = days - era * 146097;
        // Takes out the leap days before dividing: day 1460, the 29 February that ends the first
        // four years, becomes 1459 and stays in year 3 instead of opening year 4.
        const std::int64_t yearOfEra =
            (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
        const std::int64_t dayOfYear =
            dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
        const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
        const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
        const int month =
            static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
        return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
    }

    // 0 for Sunday to 6 for Saturday.
    static constexpr int weekday(std::int64_t days) {
        // Day 0 is a Thursday, hence the 4; day -5 leaves -1, which is lifted to 6, a Saturday.
        const std::int64_t shifted = (days + 4) % 7;
        return static_cast<int>(shifted < 0 ? shifted + 7 : shifted);
    }

    // Rounds toward the past for a positive divisor, the only kind it suits: -1 over 86400 gives
    // -1, not 0.
    static constexpr std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
        const std::int64_t quotient = value / divisor;
        return value % divisor < 0 ? quotient - 1 : quotient;
    }
};

} // namespace stamplet
