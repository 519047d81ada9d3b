#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stamplet {

// Decodes single characters at either end of UTF-8 text. Bytes that do not form a valid UTF-8
// sequence (stray continuation bytes, truncated or overlong sequences, surrogates, values above
// U+10FFFF) decode one byte at a time as `invalidCharacter`, so that malformed text never turns
// into a character it does not spell.
class Utf8Text {
public:
    // Outside the Unicode range, so no table of characters ever contains it.
    static constexpr char32_t invalidCharacter = 0x110000;

    struct Character {
        char32_t codePoint = invalidCharacter;
        std::size_t length = 0; // bytes taken from the text
    };

    // The character that starts the text. The text must not be empty.
    static Character first(std::string_view text);

    // The character that ends the text. The text must not be empty.
    static Character last(std::string_view text);

    // ISO Latin-1 text (the X11 STRING form) as UTF-8: every byte is the code point of its value.
    static std::string fromLatin1(std::string_view latin1);
};

} // namespace stamplet
