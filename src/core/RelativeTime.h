#pragma once

#include "core/ports/Translator.h"

#include <string>

namespace stamplet {

// How far an instant lies from now, in the largest whole unit that fits: "3 years ago",
// "in 2 hours", "1 minute ago", "now", in the user's language. Units are counted down, never
// rounded up; a month is a twelfth and a year the mean length of a Gregorian year
// (365.2425 days).
class RelativeTime {
public:
    // Both in seconds since 1970-01-01T00:00:00Z.
    static std::string describe(double instant, double now, const Translator& translator);
};

} // namespace stamplet
