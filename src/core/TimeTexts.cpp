#include "core/TimeTexts.h"

#include "core/CivilCalendar.h"

#include <cstring>

namespace stamplet {

namespace {

constexpr std::size_t maxWordAbbreviation = 6;

} // namespace

std::int64_t TimeTexts::displayedSeconds(const ParsedEpoch& parsed) {
    return CivilCalendar::floorDivide(displayedMilliseconds(parsed), 1000);
}

std::size_t TimeTexts::writeInZone(const ParsedEpoch& parsed, const TimeZoneSource& zone, char* out,
                                   LocalOffset& offset) {
    offset = zone.offsetAt(displayedSeconds(parsed));
    return writeIsoStringWithOffset(parsed, offset.seconds, out);
}

std::string TimeTexts::copied(const ParsedEpoch& parsed, const TimeZoneSource* zone) {
    if (zone == nullptr)
        return isoString(parsed);
    char text[maxInZoneLength];
    LocalOffset offset;
    return std::string(text, writeInZone(parsed, *zone, text, offset));
}

bool TimeTexts::isWordAbbreviation(std::string_view name) {
    if (name.size() < 2 || name.size() > maxWordAbbreviation)
        return false;
    for (const char character : name) {
        if (!((character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z')))
            return false;
    }
    return true;
}

std::size_t TimeTexts::writeShown(const ParsedEpoch& parsed, const TimeZoneSource* zone,
                                  char* out) {
    if (zone == nullptr)
        return writeIsoString(parsed, out);
    LocalOffset offset;
    std::size_t length = writeInZone(parsed, *zone, out, offset);
    const std::string_view name = offset.name();
    if (isWordAbbreviation(name)) {
        out[length++] = ' ';
        std::memcpy(out + length, name.data(), name.size());
        length += name.size();
    }
    return length;
}

std::string TimeTexts::shown(const ParsedEpoch& parsed, const TimeZoneSource* zone) {
    char text[maxShownLength];
    return std::string(text, writeShown(parsed, zone, text));
}

} // namespace stamplet
