#pragma once

#include "core/ParsedEpoch.h"
#include "core/ports/TimeZoneSource.h"
#include "core/ports/Translator.h"

#include <chrono>
#include <string>
#include <vector>

namespace stamplet {

// The details shown with a recognised value besides its ISO text: what it was read as, the
// local time, how long ago or ahead it is, and what else the same text could mean; in the user's
// language, with the times themselves in ISO form.
class InstantDetails {
public:
    InstantDetails(const TimeZoneSource& zone, const Translator& translator)
        : zone_(zone), translator_(translator) {}

    // One line each, in this order (in English):
    //   Kind: Unix seconds
    //   UTC: 2023-11-14T22:13:20Z      (only when `titleInZone`: the title shows another zone)
    //   Local: 2023-11-15T03:43:20+05:30 (IST)
    //   When: 3 years ago
    //   Or as Unix nanoseconds: 2023-11-14T22:13:20.000Z      (one line per other reading)
    std::vector<std::string> lines(const ParsedEpoch& parsed,
                                   std::chrono::system_clock::time_point now,
                                   bool titleInZone = false) const;

    // 2023-11-15T03:43:20+05:30 (IST): the wall-clock time in the user's zone and its name.
    std::string localText(const ParsedEpoch& parsed) const;

private:
    const TimeZoneSource& zone_;
    const Translator& translator_;
};

} // namespace stamplet
