#include "core/Utf8Text.h"

namespace stamplet {

namespace {

unsigned char byteAt(std::string_view text, std::size_t index) {
    return static_cast<unsigned char>(text[index]);
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0U) == 0x80U;
}

struct LeadByte {
    std::size_t length;       // 0 when the byte cannot start a sequence
    unsigned char secondLow;  // the narrower range of the second byte rules out overlong forms,
    unsigned char secondHigh; // surrogates and values above U+10FFFF
    char32_t payload;
};

LeadByte describeLead(unsigned char byte) {
    if (byte >= 0xC2 && byte <= 0xDF)
        return {2, 0x80, 0xBF, byte & 0x1FU};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF, 0};
    if (byte == 0xED)
        return {3, 0x80, 0x9F, 0x0D};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {3, 0x80, 0xBF, byte & 0x0FU};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF, 0};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {4, 0x80, 0xBF, byte & 0x07U};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F, 4};
    return {0, 0, 0, 0};
}

} // namespace

Utf8Text::Character Utf8Text::first(std::string_view text) {
    const unsigned char lead = byteAt(text, 0);
    if (lead < 0x80)
        return {lead, 1};
    const LeadByte shape = describeLead(lead);
    if (shape.length == 0 || text.size() < shape.length)
        return {invalidCharacter, 1};
    const unsigned char second = byteAt(text, 1);
    if (second < shape.secondLow || second > shape.secondHigh)
        return {invalidCharacter, 1};
    char32_t codePoint = (shape.payload << 6U) | (second & 0x3FU);
    for (std::size_t index = 2; index < shape.length; ++index) {
        const unsigned char next = byteAt(text, index);
        if (!isContinuation(next))
            return {invalidCharacter, 1};
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    return {codePoint, shape.length};
}

Utf8Text::Character Utf8Text::last(std::string_view text) {
    const std::size_t end = text.size();
    if (byteAt(text, end - 1) < 0x80)
        return {byteAt(text, end - 1), 1};
    // A lead byte is never a continuation byte, so forward decoding from the nearest lead byte
    // splits the tail exactly as decoding the whole text from its start would.
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && isContinuation(byteAt(text, start)))
        --start;
    const Character candidate = first(text.substr(start));
    if (candidate.codePoint != invalidCharacter && start + candidate.length == end)
        return candidate;
    return {invalidCharacter, 1};
}

std::string Utf8Text::fromLatin1(std::string_view latin1) {
    std::string utf8;
    utf8.reserve(latin1.size() * 2);
    for (const char c : latin1) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
        } else {
            utf8 += static_cast<char>(0xC0 | (byte >> 6));
            utf8 += static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    return utf8;
}

} // namespace stamplet
