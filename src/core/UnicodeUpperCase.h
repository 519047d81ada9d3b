#pragma once

#include <string_view>

namespace stamplet {

// The part of the full, locale-free Unicode upper-case mapping that can produce ASCII letters
// and digits only. Identifiers written in ASCII letters and digits can only come from such
// characters, so no other character needs a mapping here.
class UnicodeUpperCase {
public:
    // The upper-case form of the character when it consists of ASCII letters and digits only
    // (a to z, A to Z and 0 to 9 themselves; U+00DF gives "SS", U+0131 "I", U+017F "S",
    // U+FB00 to U+FB06 "FF", "FI", "FL", "FFI", "FFL", "ST", "ST"); empty for every other
    // character.
    static std::string_view asciiForm(char32_t character);
};

} // namespace stamplet
