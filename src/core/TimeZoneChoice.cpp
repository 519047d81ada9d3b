#include "core/TimeZoneChoice.h"

namespace stamplet {

namespace {

constexpr std::size_t maxNameBytes = 255;

bool isNameCharacter(char character) {
    return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z') ||
           (character >= '0' && character <= '9') || character == '.' || character == '-' ||
           character == '_' || character == '+';
}

bool isWellFormedPart(std::string_view part) {
    if (part.empty() || part.front() == '-' || part.front() == '.')
        return false;
    for (const char character : part) {
        if (!isNameCharacter(character))
            return false;
    }
    return true;
}

} // namespace

bool TimeZoneChoice::isWellFormedName(std::string_view name) {
    if (name.empty() || name.size() > maxNameBytes)
        return false;
    for (;;) {
        const std::size_t slash = name.find('/');
        if (!isWellFormedPart(name.substr(0, slash)))
            return false;
        if (slash == std::string_view::npos)
            return true;
        name.remove_prefix(slash + 1);
    }
}

TimeZoneChoice TimeZoneChoice::parse(std::string_view stored) {
    if (stored == localText)
        return local();
    if (stored == utcText || !isWellFormedName(stored))
        return utc();
    return named(std::string(stored));
}

std::string TimeZoneChoice::stored() const {
    switch (kind) {
    case Kind::Local:
        return std::string(localText);
    case Kind::Named:
        return name;
    case Kind::Utc:
        break;
    }
    return std::string(utcText);
}

const TimeZoneSource* TimeZoneChoice::resolve(const TimeZoneSource& localZone,
                                              const TimeZoneDatabase& zones) const {
    switch (kind) {
    case Kind::Local:
        return &localZone;
    case Kind::Named:
        return zones.zone(name);
    case Kind::Utc:
        break;
    }
    return nullptr;
}

} // namespace stamplet
