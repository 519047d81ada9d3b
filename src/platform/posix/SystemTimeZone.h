#pragma once

#include "core/ports/TimeZoneSource.h"

namespace stamplet {

// The time zone of this process as the C library sees it: TZ when set (a zone name from the
// system's zone database, such as Europe/Berlin, or a POSIX rule), else /etc/localtime, and UTC
// when neither names a zone.
class SystemTimeZone : public TimeZoneSource {
public:
    // Reads TZ and the zone files again, so a changed setting applies to the next offsetAt.
    static void reload();

    LocalOffset offsetAt(std::int64_t unixSeconds) const override;
};

} // namespace stamplet
