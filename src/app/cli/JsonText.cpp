/*
 * Writes a text as a quoted JSON string, one character at a time: ASCII goes through
 * appendEscapedAscii(), the rest through Utf8Text, which tells valid sequences from broken ones.
 */
#include "app/cli/JsonText.h"

#include "core/Utf8Text.h"

namespace stamplet {

namespace {

constexpr std::string_view replacementCharacter = "\xEF\xBF\xBD"; // U+FFFD

void appendEscapedAscii(std::string& out, char character) {
    switch (character) {
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\r':
        out += "\\r";
        return;
    case '\t':
        out += "\\t";
        return;
    default:
        break;
    }
    const auto byte = static_cast<unsigned char>(character);
    if (byte < 0x20 || byte == 0x7F) {
        constexpr std::string_view hex = "0123456789abcdef";
        out += "\\u00";
        out += hex[byte >> 4U];
        out += hex[byte & 0xFU];
        return;
    }
    out += character;
}

} // namespace

void JsonText::appendQuoted(std::string& out, std::string_view text) {
    out += '"';
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            appendEscapedAscii(out, text.front());
            text.remove_prefix(1);
            continue;
        }
        const Utf8Text::Character character = Utf8Text::first(text);
        if (character.codePoint == Utf8Text::invalidCharacter)
            out += replacementCharacter;
        else
            out.append(text.substr(0, character.length));
        // Invalid bytes are skipped by their reported length too, which must be at least 1 or the
        // loop would not end.
        text.remove_prefix(character.length);
    }
    out += '"';
}

} // namespace stamplet
