#pragma once

#include <string>
#include <string_view>

namespace stamplet {

// A font face named the way fontconfig names it: the family, then the face's style, as in
// "DejaVu Sans Mono:style=Bold". Together the two pick one installed face, as a PostScript name
// would; the size is kept apart.
struct FontconfigName {
    std::string family;
    std::string style; // empty: the family's regular face

    // "Family:style=Style", with fontconfig's backslash escapes for "\", "-", ":", "," and "=".
    std::string text() const;

    // Reads the family (up to the first unescaped "-", ":" or ",") and the style element, if
    // any. Other elements, such as a size or a weight, are ignored.
    static FontconfigName parse(std::string_view text);

    friend bool operator==(const FontconfigName&, const FontconfigName&) = default;
};

} // namespace stamplet
