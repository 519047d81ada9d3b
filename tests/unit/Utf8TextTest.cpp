/*
 * Checks UTF-8 decoding from either end of a byte string, and which code points count as
 * whitespace and get trimmed. The decoding tests feed byte strings to first and last and compare
 * code point and length; the whitespace tests probe contains by number and then trim on encoded
 * text. Tests share only the invalid constant, so they can run in any order.
 */
#include "core/Utf8Text.h"

#include "core/UnicodeWhitespace.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace stamplet {
namespace {

constexpr char32_t invalid = Utf8Text::invalidCharacter;

struct DecodeCase {
    const char* name;
    // Held as std::string so that the byte count travels with the data and a NUL byte can be part
    // of it.
    std::string bytes;
    char32_t codePoint;
    std::size_t length;
};

// Each text holds exactly one character (or one invalid byte), so it decodes the same from
// either end.
TEST(Utf8TextTest, DecodesOneCharacterFromBothEnds) {
    // The valid multi-byte rows sit at the limits of each length: DF BF gives 0x1F * 64 + 0x3F =
    // 0x7FF, and E0 A0 80 gives 0x20 * 64 = 0x800. The nul row is built by count because a plain
    // literal would end at its NUL and leave nothing to decode.
    const DecodeCase cases[] = {DecodeCase{"ascii", "A", U'A', 1},
                                DecodeCase{"nul", std::string(1, '\0'), 0, 1},
                                DecodeCase{"firstTwoByte", "\xC2\x80", 0x80, 2},
                                DecodeCase{"lastTwoByte", "\xDF\xBF", 0x7FF, 2},
                                DecodeCase{"firstThreeByte", "\xE0\xA0\x80", 0x800, 3},
                                DecodeCase{"beforeSurrogates", "\xED\x9F\xBF", 0xD7FF, 3},
                                DecodeCase{"lastThreeByte", "\xEF\xBF\xBF", 0xFFFF, 3},
                                DecodeCase{"firstFourByte", "\xF0\x90\x80\x80", 0x10000, 4},
                                DecodeCase{"lastFourByte", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
                                DecodeCase{"loneContinuation", "\x80", invalid, 1},
                                DecodeCase{"loneLead", "\xE2", invalid, 1},
                                DecodeCase{"byteFF", "\xFF", invalid, 1},
                                DecodeCase{"leadC0", "\xC0", invalid, 1}};
    for (const auto& [name, bytes, codePoint, length] : cases) {
        SCOPED_TRACE(name);
        const Utf8Text::Character first = Utf8Text::first(bytes);
        EXPECT_EQ(first.codePoint, codePoint);
        EXPECT_EQ(first.length, length);
        const Utf8Text::Character last = Utf8Text::last(bytes);
        EXPECT_EQ(last.codePoint, codePoint);
        EXPECT_EQ(last.length, length);
    }
}

struct MalformedCase {
    const char* name;
    std::string bytes;
};

// A malformed sequence is never read as a character: it decodes as one invalid byte at the
// front and as one invalid byte at the back.
TEST(Utf8TextTest, MalformedSequencesDecodeAsSingleInvalidBytes) {
    // Read without range checks, the three overlong rows would all give 0x20, a space; the
    // surrogate row would give 0xD800 and aboveUnicode 0x110000.
    const MalformedCase cases[] = {MalformedCase{"overlongSpace", "\xC0\xA0"},
                                   MalformedCase{"overlongThreeByte", "\xE0\x80\xA0"},
                                   MalformedCase{"overlongFourByte", "\xF0\x80\x80\xA0"},
                                   MalformedCase{"surrogate", "\xED\xA0\x80"},
                                   MalformedCase{"aboveUnicode", "\xF4\x90\x80\x80"},
                                   MalformedCase{"truncatedThreeByte", "\xE2\x80"},
                                   MalformedCase{"leadF5", "\xF5\x80\x80\x80"}};
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Utf8Text::first(bytes).codePoint, invalid);
        EXPECT_EQ(Utf8Text::first(bytes).length, 1u);
        EXPECT_EQ(Utf8Text::last(bytes).codePoint, invalid);
        EXPECT_EQ(Utf8Text::last(bytes).length, 1u);
    }
}

// Four bytes form U+10000 and a fifth continuation byte follows. Reading backwards, last must not
// join that byte to the lead F0, whose sequence is already full.
TEST(Utf8TextTest, ExtraContinuationByteStandsAlone) {
    const std::string text = "\xF0\x90\x80\x80\x80";
    EXPECT_EQ(Utf8Text::first(text).codePoint, U'\U00010000');
    EXPECT_EQ(Utf8Text::first(text).length, 4u);
    EXPECT_EQ(Utf8Text::last(text).codePoint, invalid);
    EXPECT_EQ(Utf8Text::last(text).length, 1u);
}

TEST(UnicodeWhitespaceTest, TrimsExactlyTheWhitespaceSet) {
    // 0x2000, 0x2005 and 0x200A sample one run at its ends and middle; 0x1FFF and 0x200B below are
    // its outer neighbours. The invalid marker must stay outside the set too, so that a malformed
    // byte is not taken for a blank.
    const std::uint32_t spaces[] = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,
                                    0x85,   0xA0,   0x1680, 0x2000, 0x2005, 0x200A,
                                    0x2028, 0x2029, 0x202F, 0x205F, 0x3000};
    for (const std::uint32_t space : spaces)
        EXPECT_TRUE(UnicodeWhitespace::contains(space)) << std::hex << space;
    const std::uint32_t others[] = {0x00,   0x08,   0x0E,   0x1F,   0x84,   0x86,   0x180E,
                                    0x200B, 0x200C, 0x2060, 0xFEFF, 0x1FFF, 0x3001, invalid};
    for (const std::uint32_t other : others)
        EXPECT_FALSE(UnicodeWhitespace::contains(other)) << std::hex << other;
}

TEST(UnicodeWhitespaceTest, TrimLeavesTheInsideAlone) {
    // The literals are split because a hex escape swallows every hex digit after it: \x80 followed
    // by a would be read as one escape.
    EXPECT_EQ(UnicodeWhitespace::trim(" \xE3\x80\x80"
                                      "a \xC2\xA0 b\xE2\x80\xA8\t"),
              "a \xC2\xA0 b");
    // U+200B is not in the set, so it stays at the front and only the trailing space goes.
    EXPECT_EQ(UnicodeWhitespace::trim("\xE2\x80\x8B"
                                      "a "),
              "\xE2\x80\x8B"
              "a");
    // U+00A0 is whitespace, but its encoding is C2 A0; the byte A0 alone is not that character.
    EXPECT_EQ(UnicodeWhitespace::trim(" \xA0 "), "\xA0"); // a lone continuation byte is kept
    EXPECT_EQ(UnicodeWhitespace::trim(" \n\xC2\xA0"), "");
    EXPECT_EQ(UnicodeWhitespace::trim(""), "");
}

} // namespace
} // namespace stamplet
