#pragma once

#include <string_view>

namespace stamplet {

// The whitespace that is trimmed from the ends of a text before recognition: every space
// separator (general category Zs), U+0009 to U+000D, U+0085, U+2028 and U+2029. Format
// characters that merely look blank (U+180E, U+200B, U+FEFF) are kept, so text carrying them
// is not a timestamp.
class UnicodeWhitespace {
public:
    static bool contains(char32_t character);

    // The text without whitespace at either end; nothing inside it is touched or copied.
    static std::string_view trim(std::string_view text);
};

} // namespace stamplet
