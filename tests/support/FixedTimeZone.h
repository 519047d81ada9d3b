#pragma once

#include "core/ports/TimeZoneSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace stamplet::testing {

// A zone with one fixed offset, so that local times do not depend on the machine. Its offset
// may be changed, as the system's zone changes.
class FixedTimeZone : public TimeZoneSource {
public:
    FixedTimeZone(int seconds, std::string_view abbreviation, std::string name = {})
        : name_(std::move(name)) {
        set(seconds, abbreviation);
    }
    LocalOffset offsetAt(std::int64_t) const override { return offset_; }
    std::string zoneName() const override { return name_; }

    void set(int seconds, std::string_view abbreviation) {
        offset_.seconds = seconds;
        offset_.setName(abbreviation);
    }
    void setZoneName(std::string name) { name_ = std::move(name); }

private:
    LocalOffset offset_;
    std::string name_;
};

} // namespace stamplet::testing
