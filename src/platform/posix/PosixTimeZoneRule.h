#pragma once

#include "core/ports/TimeZoneSource.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace stamplet {

// A zone written out as POSIX TZ does, and as the last line of a zone file (RFC 8536, 3.3):
// "CET-1CEST,M3.5.0,M10.5.0/3" is one hour east of UTC ("CET"), and two ("CEST") from 02:00 on
// the last Sunday of March until 03:00 on the last Sunday of October. Offsets in the text count
// west of UTC; offsetAt answers east of UTC, as everywhere else.
class PosixTimeZoneRule final : public TimeZoneSource {
public:
    // A change of the offset: from `at` on, daylight-saving time applies or stops applying.
    struct Change {
        std::int64_t at;
        bool toDaylight;
    };

    // The rule, or nothing when the text is not one (an empty text included: it is no rule,
    // though TZ="" means UTC to the C library).
    static std::optional<PosixTimeZoneRule> parse(std::string_view text);

    LocalOffset offsetAt(std::int64_t unixSeconds) const override;

    bool hasDaylightSaving() const { return hasDaylight_; }
    const LocalOffset& standard() const { return standard_; }
    const LocalOffset& daylight() const { return daylight_; }

    // The two changes of a year with daylight-saving time (its year as standard time counts
    // them), earlier first.
    std::array<Change, 2> changesIn(std::int64_t year) const;

    friend bool operator==(const PosixTimeZoneRule& a, const PosixTimeZoneRule& b) {
        return a.standard_ == b.standard_ && a.hasDaylight_ == b.hasDaylight_ &&
               (!a.hasDaylight_ ||
                (a.daylight_ == b.daylight_ && a.start_ == b.start_ && a.end_ == b.end_));
    }

private:
    struct Date {
        enum class Form { JulianWithoutLeapDay, ZeroBasedDay, MonthWeekDay };
        Form form = Form::MonthWeekDay;
        int month = 0;   // Mm.w.d: 1 to 12
        int week = 0;    //         1 to 5, 5 the last
        int weekday = 0; //         0 (Sunday) to 6; or Jn's 1 to 365, n's 0 to 365
        int secondsAfterMidnight = 7200;

        std::int64_t dayIn(std::int64_t year) const; // days since 1970-01-01

        friend bool operator==(const Date&, const Date&) = default;
    };
    class Reader;

    std::int64_t startOf(std::int64_t year) const;
    std::int64_t endOf(std::int64_t year) const;

    LocalOffset standard_;
    LocalOffset daylight_;
    bool hasDaylight_ = false;
    Date start_;
    Date end_;
};

} // namespace stamplet
