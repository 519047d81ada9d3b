#pragma once

#include "platform/posix/ZoneRules.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// Reads a zone file in the Time Zone Information Format (TZif, RFC 8536): versions 1 to 4,
// with the 64-bit data and the closing rule of version 2 on. Anything that is not such a file,
// or is damaged (counts that do not add up, transitions out of order, a type or name out of
// range), is no zone. Files that count leap seconds (the "right/" zones) are refused too: their
// instants are not Unix time.
class TzifFile {
public:
    // Zone files are a few kilobytes; anything much larger is not one.
    static constexpr std::size_t maxBytes = 256 * 1024;

    static std::optional<ZoneRules> parse(std::string_view bytes, std::string name);

    // Whether the bytes start as a zone file does, for telling zone files from the other files
    // of the zone database's folder without reading them whole.
    static bool hasMagic(std::string_view start);
};

} // namespace stamplet
