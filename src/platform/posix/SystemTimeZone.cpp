#include "platform/posix/SystemTimeZone.h"

#include <ctime>
#include <time.h>

namespace stamplet {

void SystemTimeZone::reload() {
    ::tzset();
}

// localtime_r fills tm_gmtoff and tm_zone (glibc and the BSDs), which carry the offset and the
// abbreviation in effect at that instant, daylight-saving time included.
LocalOffset SystemTimeZone::offsetAt(std::int64_t unixSeconds) const {
    LocalOffset offset;
    const auto time = static_cast<std::time_t>(unixSeconds);
    std::tm fields{};
    if (::localtime_r(&time, &fields) == nullptr) {
        offset.setName("UTC");
        return offset;
    }
    offset.seconds = static_cast<int>(fields.tm_gmtoff);
    if (fields.tm_zone != nullptr)
        offset.setName(fields.tm_zone);
    return offset;
}

} // namespace stamplet
