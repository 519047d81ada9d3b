#include "platform/posix/PosixTimeZoneRule.h"

#include "core/CivilCalendar.h"

namespace stamplet {

namespace {

constexpr int secondsPerHour = 3600;
constexpr std::int64_t secondsPerDay = 86400;

bool isLetter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z');
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

} // namespace

// Reads the text from left to right; every read answers false, and leaves the rest unread, when
// the text does not go on as asked.
class PosixTimeZoneRule::Reader {
public:
    explicit Reader(std::string_view text) : rest_(text) {}

    bool atEnd() const { return rest_.empty(); }
    bool next(char character) {
        if (rest_.empty() || rest_.front() != character)
            return false;
        rest_.remove_prefix(1);
        return true;
    }
    bool peekIsOffset() const {
        return !rest_.empty() &&
               (rest_.front() == '+' || rest_.front() == '-' || isDigit(rest_.front()));
    }

    // "CET", or "<+0530>" for names that are not letters (RFC 8536 allows digits and signs).
    bool name(LocalOffset& into) {
        std::string_view name;
        if (next('<')) {
            const std::size_t close = rest_.find('>');
            if (close == std::string_view::npos)
                return false;
            name = rest_.substr(0, close);
            for (const char character : name) {
                if (!isLetter(character) && !isDigit(character) && character != '+' &&
                    character != '-')
                    return false;
            }
            rest_.remove_prefix(close + 1);
        } else {
            std::size_t length = 0;
            while (length < rest_.size() && isLetter(rest_[length]))
                ++length;
            name = rest_.substr(0, length);
            rest_.remove_prefix(length);
        }
        if (name.size() < 3)
            return false;
        into.setName(name);
        return true;
    }

    // [+-]hh[:mm[:ss]] as seconds, hours up to `maxHours`.
    bool signedTime(int maxHours, int& seconds) {
        int sign = 1;
        if (next('-'))
            sign = -1;
        else
            next('+');
        int hours = 0;
        if (!number(0, maxHours, 3, hours))
            return false;
        int minutes = 0;
        int secs = 0;
        if (next(':')) {
            if (!number(0, 59, 2, minutes))
                return false;
            if (next(':') && !number(0, 59, 2, secs))
                return false;
        }
        seconds = sign * (hours * secondsPerHour + minutes * 60 + secs);
        return true;
    }

    // One to `maxDigits` decimal digits with a value from `low` to `high`.
    bool number(int low, int high, std::size_t maxDigits, int& value) {
        std::size_t length = 0;
        value = 0;
        while (length < rest_.size() && length < maxDigits && isDigit(rest_[length])) {
            value = value * 10 + (rest_[length] - '0');
            ++length;
        }
        if (length == 0 || (length < rest_.size() && isDigit(rest_[length])))
            return false;
        rest_.remove_prefix(length);
        return value >= low && value <= high;
    }

    // Jn, n or Mm.w.d, then maybe "/time" (RFC 8536 allows -167 to 167 hours there).
    bool date(Date& into) {
        if (next('M')) {
            into.form = Date::Form::MonthWeekDay;
            if (!number(1, 12, 2, into.month) || !next('.') || !number(1, 5, 1, into.week) ||
                !next('.') || !number(0, 6, 1, into.weekday))
                return false;
        } else if (next('J')) {
            into.form = Date::Form::JulianWithoutLeapDay;
            if (!number(1, 365, 3, into.weekday))
                return false;
        } else {
            into.form = Date::Form::ZeroBasedDay;
            if (!number(0, 365, 3, into.weekday))
                return false;
        }
        into.secondsAfterMidnight = 2 * secondsPerHour;
        return !next('/') || signedTime(167, into.secondsAfterMidnight);
    }

private:
    std::string_view rest_;
};

std::optional<PosixTimeZoneRule> PosixTimeZoneRule::parse(std::string_view text) {
    PosixTimeZoneRule rule;
    Reader reader(text);
    int westOfUtc = 0;
    if (!reader.name(rule.standard_) || !reader.signedTime(24, westOfUtc))
        return std::nullopt;
    rule.standard_.seconds = -westOfUtc;
    if (reader.atEnd())
        return rule;
    if (!reader.name(rule.daylight_))
        return std::nullopt;
    rule.hasDaylight_ = true;
    // Without its own offset, daylight-saving time is an hour ahead of standard time.
    rule.daylight_.seconds = rule.standard_.seconds + secondsPerHour;
    if (reader.peekIsOffset()) {
        if (!reader.signedTime(24, westOfUtc))
            return std::nullopt;
        rule.daylight_.seconds = -westOfUtc;
    }
    if (reader.atEnd()) {
        // No dates: the United States' rule, which the C library also takes then.
        rule.start_ = {Date::Form::MonthWeekDay, 3, 2, 0, 2 * secondsPerHour};
        rule.end_ = {Date::Form::MonthWeekDay, 11, 1, 0, 2 * secondsPerHour};
        return rule;
    }
    if (!reader.next(',') || !reader.date(rule.start_) || !reader.next(',') ||
        !reader.date(rule.end_) || !reader.atEnd())
        return std::nullopt;
    return rule;
}

std::int64_t PosixTimeZoneRule::Date::dayIn(std::int64_t year) const {
    const std::int64_t newYear = CivilCalendar::daysFromCivil(year, 1, 1);
    switch (form) {
    case Form::JulianWithoutLeapDay:
        // Jn counts 1 to 365 and never February 29, so day 60 is always March 1.
        return newYear + weekday - 1 + (CivilCalendar::isLeapYear(year) && weekday >= 60 ? 1 : 0);
    case Form::ZeroBasedDay:
        return newYear + weekday;
    case Form::MonthWeekDay:
        break;
    }
    const std::int64_t first = CivilCalendar::daysFromCivil(year, month, 1);
    int day = (weekday - CivilCalendar::weekday(first) + 7) % 7 + (week - 1) * 7;
    while (day >= CivilCalendar::daysInMonth(year, month))
        day -= 7; // the fifth week is the last one, which may be the fourth
    return first + day;
}

// The start is given in standard time, the end in daylight-saving time: the local times before
// each change.
std::int64_t PosixTimeZoneRule::startOf(std::int64_t year) const {
    return start_.dayIn(year) * secondsPerDay + start_.secondsAfterMidnight - standard_.seconds;
}

std::int64_t PosixTimeZoneRule::endOf(std::int64_t year) const {
    return end_.dayIn(year) * secondsPerDay + end_.secondsAfterMidnight - daylight_.seconds;
}

std::array<PosixTimeZoneRule::Change, 2> PosixTimeZoneRule::changesIn(std::int64_t year) const {
    const Change start{startOf(year), true};
    const Change end{endOf(year), false};
    if (start.at <= end.at)
        return {start, end};
    return {end, start};
}

LocalOffset PosixTimeZoneRule::offsetAt(std::int64_t unixSeconds) const {
    if (!hasDaylight_)
        return standard_;
    const std::int64_t localDays =
        CivilCalendar::floorDivide(unixSeconds + standard_.seconds, secondsPerDay);
    const std::int64_t year = CivilCalendar::civilFromDays(localDays).year;
    const std::int64_t start = startOf(year);
    const std::int64_t end = endOf(year);
    // In the southern hemisphere daylight-saving time spans the turn of the year.
    const bool daylight = start < end ? (unixSeconds >= start && unixSeconds < end)
                                      : !(unixSeconds >= end && unixSeconds < start);
    return daylight ? daylight_ : standard_;
}

} // namespace stamplet
