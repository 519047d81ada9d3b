/*
 * Parses a date and time strictly from left to right into seconds on the written clock plus an
 * optional offset. A Cursor holds the unread rest of the text, and the reader takes the date,
 * clock, fraction and zone from it in that order. A required part that is missing or malformed
 * ends the whole read with nothing. The offset is reported beside the seconds, not subtracted from
 * them.
 */
#include "core/IsoTimeReader.h"

#include "core/CivilCalendar.h"

namespace stamplet {

namespace {

// A cursor over the text; each take answers false, having read nothing it can be sure of, when
// the text does not go on as asked.
class Cursor {
public:
    explicit Cursor(std::string_view text) : rest_(text) {}

    bool atEnd() const { return rest_.empty(); }
    // The '\0' given at the end equals none of the characters asked for here, so next() fails
    // there without its own length check.
    char peek() const { return rest_.empty() ? '\0' : rest_.front(); }
    bool next(char character) {
        if (peek() != character)
            return false;
        rest_.remove_prefix(1);
        return true;
    }
    bool nextOf(std::string_view characters) {
        if (rest_.empty() || characters.find(rest_.front()) == std::string_view::npos)
            return false;
        rest_.remove_prefix(1);
        return true;
    }
    // Exactly `count` ASCII digits.
    bool digits(std::size_t count, int& value) {
        if (rest_.size() < count)
            return false;
        // After a failure the cursor has not moved, but `value` may hold the digits before the bad
        // one.
        value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char digit = rest_[i];
            if (digit < '0' || digit > '9')
                return false;
            value = value * 10 + (digit - '0');
        }
        rest_.remove_prefix(count);
        return true;
    }
    // One or more digits as nanoseconds: the first nine count, the rest are truncated.
    bool fraction(std::uint32_t& nanoseconds) {
        std::size_t count = 0;
        nanoseconds = 0;
        // The weight of the first digit: "5" gives 500000000. After nine digits the weight is 0,
        // so further digits add nothing but are still consumed, which leaves the cursor at the
        // zone.
        std::uint32_t scale = 100000000;
        while (count < rest_.size() && rest_[count] >= '0' && rest_[count] <= '9') {
            nanoseconds += static_cast<std::uint32_t>(rest_[count] - '0') * scale;
            scale /= 10;
            ++count;
        }
        rest_.remove_prefix(count);
        return count > 0;
    }

private:
    std::string_view rest_;
};

bool readOffset(Cursor& cursor, std::optional<int>& offset) {
    if (cursor.nextOf("Zz")) {
        offset = 0;
        return true;
    }
    const char sign = cursor.peek();
    if (!cursor.nextOf("+-"))
        return false;
    int hours = 0;
    int minutes = 0;
    if (!cursor.digits(2, hours) || hours > 23)
        return false;
    // A colon makes the minutes mandatory; without one, the end of the text after the hours is
    // accepted as +hh.
    if (cursor.next(':')) {
        if (!cursor.digits(2, minutes))
            return false;
    } else if (!cursor.atEnd() && !cursor.digits(2, minutes)) {
        return false;
    }
    if (minutes > 59)
        return false;
    // RFC 3339's -00:00 (the offset is not known) is the same instant as Z.
    offset = (sign == '-' ? -1 : 1) * (hours * 3600 + minutes * 60);
    return true;
}

} // namespace

std::optional<IsoTimeReader::Time> IsoTimeReader::read(std::string_view text) {
    Cursor cursor(text);
    int year = 0;
    int month = 0;
    int day = 0;
    if (!cursor.digits(4, year) || !cursor.next('-') || !cursor.digits(2, month) ||
        !cursor.next('-') || !cursor.digits(2, day))
        return std::nullopt;
    // The month is checked first, so daysInMonth is asked about months 1 to 12 alone.
    if (month < 1 || month > 12 || day < 1 || day > CivilCalendar::daysInMonth(year, month))
        return std::nullopt;
    Time time;
    const std::int64_t days = CivilCalendar::daysFromCivil(year, month, day);
    if (cursor.atEnd()) {
        time.wallClockSeconds = days * 86400;
        return time;
    }
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    if (!cursor.nextOf("Tt ") || !cursor.digits(2, hours) || !cursor.next(':') ||
        !cursor.digits(2, minutes) || hours > 23 || minutes > 59)
        return std::nullopt;
    if (cursor.next(':')) {
        if (!cursor.digits(2, seconds) || seconds > 60)
            return std::nullopt;
        if (cursor.nextOf(".,") && !cursor.fraction(time.nanoseconds))
            return std::nullopt;
    }
    // With no text left the offset stays unset, which differs from the 0 that "Z" gives.
    if (!cursor.atEnd() && !readOffset(cursor, time.offsetSeconds))
        return std::nullopt;
    if (!cursor.atEnd())
        return std::nullopt;
    // 2023-11-15T03:43:20+05:30 gives 1700019800 here and an offset of 19800; their difference is
    // the instant, 1700000000.
    time.wallClockSeconds = days * 86400 + hours * 3600 + minutes * 60 + seconds;
    return time;
}

} // namespace stamplet
