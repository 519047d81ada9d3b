#include "core/UnicodeUpperCase.h"

namespace stamplet {

namespace {

constexpr std::string_view upperLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr std::string_view digits = "0123456789";

// The ligatures U+FB00 to U+FB06, in order.
constexpr std::string_view ligatures[] = {"FF", "FI", "FL", "FFI", "FFL", "ST", "ST"};

} // namespace

std::string_view UnicodeUpperCase::asciiForm(char32_t character) {
    if (character >= U'a' && character <= U'z')
        return upperLetters.substr(character - U'a', 1);
    if (character >= U'A' && character <= U'Z')
        return upperLetters.substr(character - U'A', 1);
    if (character >= U'0' && character <= U'9')
        return digits.substr(character - U'0', 1);
    switch (character) {
    case 0x00DF: // LATIN SMALL LETTER SHARP S
        return "SS";
    case 0x0131: // LATIN SMALL LETTER DOTLESS I
        return "I";
    case 0x017F: // LATIN SMALL LETTER LONG S
        return "S";
    default:
        break;
    }
    if (character >= 0xFB00 && character <= 0xFB06)
        return ligatures[character - 0xFB00];
    return {};
}

} // namespace stamplet
