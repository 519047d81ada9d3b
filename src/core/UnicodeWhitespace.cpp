#include "core/UnicodeWhitespace.h"

#include "core/Utf8Text.h"

namespace stamplet {

bool UnicodeWhitespace::contains(char32_t character) {
    switch (character) {
    case 0x0009:
    case 0x000A:
    case 0x000B:
    case 0x000C:
    case 0x000D:
    case 0x0020:
    case 0x0085:
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
        return true;
    default:
        return character >= 0x2000 && character <= 0x200A;
    }
}

namespace {

// Printable ASCII and DEL: the common first and last bytes of a text, and never whitespace.
bool isAsciiNonBlank(char character) {
    const auto byte = static_cast<unsigned char>(character);
    return byte > 0x20 && byte < 0x80;
}

// Tab, line feed, vertical tab, form feed, carriage return and space: one byte each, and a byte
// below 0x80 is always a whole character, so these come off without decoding.
bool isAsciiWhitespace(char character) {
    return character == ' ' || (character >= '\t' && character <= '\r');
}

} // namespace

std::string_view UnicodeWhitespace::trim(std::string_view text) {
    while (!text.empty() && isAsciiWhitespace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAsciiWhitespace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && isAsciiNonBlank(text.front()) && isAsciiNonBlank(text.back()))
        return text;
    while (!text.empty()) {
        const Utf8Text::Character head = Utf8Text::first(text);
        if (!contains(head.codePoint))
            break;
        text.remove_prefix(head.length);
    }
    while (!text.empty()) {
        const Utf8Text::Character tail = Utf8Text::last(text);
        if (!contains(tail.codePoint))
            break;
        text.remove_suffix(tail.length);
    }
    return text;
}

} // namespace stamplet
