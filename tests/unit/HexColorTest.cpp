/*
 * Pins the conversion between hex colour text and RgbaColor, whose channels run from 0 to 1. One
 * parameterised suite feeds texts to the parser and expects either exact bytes or no value, a
 * second feeds colours to the formatter, and the closing tests chain the two. Each case is a value
 * of its own, so the tests share no state and run in any order. The expected output shows the
 * canonical form: a hash, upper-case digits, and an alpha pair only when the colour is not opaque.
 */
#include "core/RgbaColor.h"

#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace stamplet {
namespace {

// Channels as bytes (0-255), which is how the texts spell them.
struct Bytes {
    int red, green, blue, alpha;
};

// The divisor is a double because integer division would turn each byte below 255 into 0.
RgbaColor fromBytes(Bytes b) {
    return {b.red / 255.0, b.green / 255.0, b.blue / 255.0, b.alpha / 255.0};
}

struct ParseCase {
    const char* name;
    std::string text;
    std::optional<Bytes> expected;
};

class HexParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(HexParseTest, ReadsOnlyTheAcceptedForms) {
    const ParseCase& c = GetParam();
    const std::optional<RgbaColor> parsed = RgbaColor::sl_fromHex(c.text);
    if (!c.expected) {
        // The streamed message is evaluated only when the check fails, which is when a value is
        // present, so the dereference never meets an empty optional.
        EXPECT_FALSE(parsed.has_value()) << parsed->sl_hexString();
        return;
    }
    // ASSERT leaves the test here on failure; EXPECT would go on and dereference an empty
    // optional.
    ASSERT_TRUE(parsed.has_value());
    const RgbaColor want = fromBytes(*c.expected);
    EXPECT_EQ(*parsed, want);
}

const Bytes aabbcc{0xAA, 0xBB, 0xCC, 255};
const Bytes white{255, 255, 255, 255};

// Digits count after upper-casing: U+FB00, the ff ligature, becomes FF, so three of them give
// FFFFFF and read as white, while three sharp s become SSSSSS and are refused. The explicit length
// of 5 in the last case keeps the NUL and the letters after it in the text.
INSTANTIATE_TEST_SUITE_P(
    Texts, HexParseTest,
    ::testing::Values(
        ParseCase{"ShortLower", "#abc", aabbcc}, ParseCase{"ShortNoHash", "ABC", aabbcc},
        ParseCase{"Long", "#AABBCC", aabbcc},
        ParseCase{"MixedCaseWithSpaceAndNewline", "  #AbC\n", aabbcc},
        ParseCase{"UnicodeWhitespaceAround", "\u3000\u00A0#abc\u2028\u0085", aabbcc},
        ParseCase{"WithAlpha", "#FFFFFF80", Bytes{255, 255, 255, 128}},
        ParseCase{"OpaqueAlphaIsPlainOpaque", "#FFFFFFFF", white},
        ParseCase{"Black", "#000000", Bytes{0, 0, 0, 255}},
        ParseCase{"LigatureUpperCasesToTwoLetters", "\uFB00\uFB00\uFB00", white},
        ParseCase{"LigatureAfterHash", "#\uFB00\uFB00\uFB00", white},
        ParseCase{"Empty", "", std::nullopt}, ParseCase{"LoneHash", "#", std::nullopt},
        ParseCase{"OnlyWhitespace", " \t\n", std::nullopt},
        ParseCase{"TwoHashes", "##FFF", std::nullopt},
        ParseCase{"FourDigits", "#FFFF", std::nullopt},
        ParseCase{"FiveDigits", "#FFFFF", std::nullopt},
        ParseCase{"SevenDigits", "#FFFFFFF", std::nullopt},
        ParseCase{"NineDigits", "#FFFFFFFFF", std::nullopt},
        ParseCase{"OneDigit", "F", std::nullopt}, ParseCase{"TwoDigits", "FF", std::nullopt},
        ParseCase{"LettersBeyondF", "#GGG", std::nullopt},
        ParseCase{"SpaceInside", "#AA BBCC", std::nullopt},
        ParseCase{"HexPrefix", "0xFFF", std::nullopt}, ParseCase{"PlusSign", "+FFF", std::nullopt},
        ParseCase{"HashAtEnd", "FFF#", std::nullopt},
        ParseCase{"FullWidthDigits", "\uFF11\uFF12\uFF13", std::nullopt},
        ParseCase{"FullWidthLetters", "\uFF41\uFF42\uFF43", std::nullopt},
        ParseCase{"CombiningMarkOnDigit", "AB\u0301C", std::nullopt},
        ParseCase{"ZeroWidthSpaceIsNotTrimmed", "\u200B#ABC", std::nullopt},
        ParseCase{"SharpSIsNotHex", "\u00DF\u00DF\u00DF", std::nullopt},
        ParseCase{"InvalidUtf8", std::string("#AB\xC3", 4), std::nullopt},
        ParseCase{"EmbeddedNul", std::string("#A\0BC", 5), std::nullopt}),
    [](const ::testing::TestParamInfo<ParseCase>& param) { return param.param.name; });

struct FormatCase {
    const char* name;
    RgbaColor colour;
    const char* expected;
};

class HexFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(HexFormatTest, WritesCanonicalUpperCaseText) {
    EXPECT_EQ(GetParam().colour.sl_hexString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Colours, HexFormatTest,
    ::testing::Values(FormatCase{"Black", {0, 0, 0, 1}, "#000000"},
                      FormatCase{"HalfGoesUp", {1.0, 0.5, 0.0, 1.0}, "#FF8000"},
                      FormatCase{"HalfAlpha", {1.0, 0.5, 0.0, 0.5}, "#FF800080"},
                      FormatCase{"AlphaJustBelowHalfway", {0, 0, 0, 0.998}, "#000000FE"},
                      FormatCase{"AlphaRoundsToOpaque", {0, 0, 0, 0.999}, "#000000"},
                      FormatCase{"Transparent", {1, 1, 1, 0}, "#FFFFFF00"},
                      FormatCase{"DefaultTooltipBackground", {0.37, 0.92, 0.83, 0.96}, "#5EEBD4F5"},
                      // Outside 0..1 is pinned to the ends, so the text keeps two digits a channel.
                      FormatCase{"OutOfRangePinned", {1.5, -0.2, 0.0, 2.0}, "#FF0000"},
                      FormatCase{"NotANumberReadsAsZero", {std::nan(""), 0, 0, 1}, "#000000"}),
    [](const ::testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

TEST(HexRoundTrip, AcceptedTextsComeBackInCanonicalForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"#abc", "#AABBCC"},        {" 1a2b3c ", "#1A2B3C"}, {"#1a2b3cff", "#1A2B3C"},
        {"#1A2B3C7f", "#1A2B3C7F"}, {"#000", "#000000"},     {"\uFB00\uFB00\uFB00", "#FFFFFF"},
    };
    for (const auto& [text, canonical] : cases) {
        const std::optional<RgbaColor> parsed = RgbaColor::sl_fromHex(text);
        ASSERT_TRUE(parsed.has_value()) << text;
        EXPECT_EQ(parsed->sl_hexString(), canonical) << text;
    }
}

// Uses the same byte for all four channels, so 255 also covers the round trip in which the alpha
// pair is dropped and must come back as opaque.
TEST(HexRoundTrip, EveryByteValueSurvives) {
    for (int value = 0; value < 256; ++value) {
        const RgbaColor colour{value / 255.0, value / 255.0, value / 255.0, value / 255.0};
        const std::optional<RgbaColor> back = RgbaColor::sl_fromHex(colour.sl_hexString());
        ASSERT_TRUE(back.has_value()) << value;
        EXPECT_EQ(back->sl_hexString(), colour.sl_hexString());
    }
}

} // namespace
} // namespace stamplet
