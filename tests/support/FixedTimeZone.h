#pragma once

#include "core/ports/TimeZoneSource.h"

#include <cstdint>
#include <string_view>

namespace stamplet::testing {

// A zone with one fixed offset, so that local times do not depend on the machine.
class FixedTimeZone : public TimeZoneSource {
public:
    FixedTimeZone(int seconds, std::string_view name) {
        offset_.seconds = seconds;
        offset_.setName(name);
    }
    LocalOffset offsetAt(std::int64_t) const override { return offset_; }

private:
    LocalOffset offset_;
};

} // namespace stamplet::testing
