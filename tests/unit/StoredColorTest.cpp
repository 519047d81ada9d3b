/*
 * Tests how a colour is turned into eleven stored bytes and back: a model number, then 16-bit
 * words with the high byte first and alpha ahead of the colour channels. Reading accepts several
 * colour models and returns RGB, or nothing when the bytes make no colour; the writing cases all
 * expect the RGB model. Channels outside 0 to 1 are pinned to that range in both directions.
 */
#include "core/StoredColor.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace stamplet {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Channels as 16-bit words, the precision the file keeps.
struct Words {
    int red;
    int green;
    int blue;
    int alpha;
};

// A channel of 1.0 is the word 65535. One word either way is allowed, since converting from
// another model rounds.
void expectWithinOneWord(const RgbaColor& colour, const Words& expected, const char* what) {
    EXPECT_NEAR(colour.red * 65535, expected.red, 1.0) << what;
    EXPECT_NEAR(colour.green * 65535, expected.green, 1.0) << what;
    EXPECT_NEAR(colour.blue * 65535, expected.blue, 1.0) << what;
    EXPECT_NEAR(colour.alpha * 65535, expected.alpha, 1.0) << what;
}

// Bytes as Qt 6 wrote them into settings files for colours of each model, with the RGB words Qt
// itself converts them to.
TEST(StoredColorTest, ReadsEveryColourModelQtWrites) {
    struct Case {
        const char* what;
        Bytes bytes;
        Words rgb;
    };
    const Case cases[] = {
        {"RGB 0.37/0.92/0.83, alpha 0.96",
         {0x01, 0xf5, 0xc2, 0x5e, 0xb8, 0xeb, 0x84, 0xd4, 0x7a, 0x00, 0x00},
         {0x5eb8, 0xeb84, 0xd47a, 0xf5c2}},
        {"RGB 10/20/30/128",
         {0x01, 0x80, 0x80, 0x0a, 0x0a, 0x14, 0x14, 0x1e, 0x1e, 0x00, 0x00},
         {0x0a0a, 0x1414, 0x1e1e, 0x8080}},
        {"HSV 0.5/0.25/0.75",
         {0x02, 0xff, 0xff, 0x46, 0x50, 0x40, 0x00, 0xbf, 0xff, 0x00, 0x00},
         {0x8fff, 0xbfff, 0xbfff, 0xffff}},
        {"HSL 0.9/0.6/0.3, alpha 0.5",
         {0x04, 0x80, 0x00, 0x7e, 0x90, 0x99, 0x99, 0x4c, 0xcd, 0x00, 0x00},
         {0x7ae2, 0x1eb8, 0x5604, 0x8000}},
        {"CMYK 0.1/0.2/0.3/0.4",
         {0x03, 0xff, 0xff, 0x19, 0x9a, 0x33, 0x33, 0x4c, 0xcd, 0x66, 0x66},
         {0x8a3d, 0x7ae1, 0x6b84, 0xffff}},
        {"extended RGB 1.5/-0.25/0.5, shown pinned to 0..1",
         {0x05, 0x3c, 0x00, 0x3e, 0x00, 0xb4, 0x00, 0x38, 0x00, 0x00, 0x00},
         {0xffff, 0x0000, 0x8000, 0xffff}},
        {"HSV grey (no hue)",
         {0x02, 0x40, 0x00, 0xff, 0xff, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00},
         {0x8000, 0x8000, 0x8000, 0x4000}},
        {"HSL with lightness 0",
         {0x04, 0xff, 0xff, 0x12, 0x34, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00},
         {0, 0, 0, 0xffff}},
    };
    for (const Case& c : cases) {
        const std::optional<RgbaColor> colour = StoredColor::decode(c.bytes);
        // Ends the test on failure, because the next line reads the colour and there must be one.
        ASSERT_TRUE(colour) << c.what;
        expectWithinOneWord(*colour, c.rgb, c.what);
    }
}

TEST(StoredColorTest, BytesThatAreNoColourGiveNothing) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Reading refuses a value that has no meaning instead of pinning it. Hues are kept in
    // hundredths of a degree, so 0x8ca0, or 36000, is a full circle and already too far. Infinite
    // and NaN channels are refused too, while the finite ones outside the range in the test above
    // are pinned.
    const Case cases[] = {
        {"empty", {}},
        {"text", {'r', 'e', 'd'}},
        {"one byte short", {0x01, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0}},
        {"one byte too many", {0x01, 0xff, 0xff, 0, 0, 0, 0, 0, 0, 0, 0, 'x'}},
        {"invalid colour", Bytes(11, 0x00)},
        {"no such model", {0x07, 0xff, 0xff, 0, 1, 0, 2, 0, 3, 0, 0}},
        {"negative model", {0xff, 0xff, 0xff, 0, 1, 0, 2, 0, 3, 0, 0}},
        {"HSV hue of 360 degrees", {0x02, 0xff, 0xff, 0x8c, 0xa0, 0, 1, 0, 2, 0, 0}},
        {"HSL hue beyond 360 degrees", {0x04, 0xff, 0xff, 0x9c, 0x40, 0, 1, 0, 2, 0, 0}},
        {"extended RGB, infinite alpha", {0x05, 0x7c, 0x00, 0x3c, 0, 0, 0, 0, 0, 0, 0}},
        {"extended RGB, NaN red", {0x05, 0x3c, 0x00, 0x7e, 0x00, 0, 0, 0, 0, 0, 0}},
        {"extended RGB, negative infinite blue", {0x05, 0x3c, 0, 0, 0, 0, 0, 0xfc, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(StoredColor::decode(c.bytes)) << c.what;
}

// Whatever eleven bytes a damaged file holds, a colour read from them is one the display can
// show: every channel a number within 0..1.
TEST(StoredColorTest, AnyElevenBytesGiveNothingOrChannelsWithinRange) {
    // The fixed seed repeats the same bytes from run to run, so a failure can be reproduced.
    std::mt19937 random(20250101);
    // The standard does not define this distribution for 8-bit types, so ints are drawn and
    // narrowed.
    std::uniform_int_distribution<int> byte(0, 255);
    // Models 1 to 5 are the ones read above. A free byte would hit them in about 5 of 256 rounds;
    // drawing from 0 to 6 hits them in 5 of 7 and tries a number on either side.
    std::uniform_int_distribution<int> model(0, 6);
    for (int round = 0; round < 20000; ++round) {
        Bytes bytes(11);
        for (std::uint8_t& b : bytes)
            b = static_cast<std::uint8_t>(byte(random));
        bytes[0] = static_cast<std::uint8_t>(model(random));
        const std::optional<RgbaColor> colour = StoredColor::decode(bytes);
        if (!colour)
            continue;
        for (const double channel : {colour->red, colour->green, colour->blue, colour->alpha}) {
            // Written so that NaN fails as well, as its comparisons are false. The plus sign
            // prints the byte as a number, not a character.
            ASSERT_TRUE(channel >= 0.0 && channel <= 1.0) << channel << " model " << +bytes[0];
        }
    }
}

TEST(StoredColorTest, WritesRgbAsQtDoes) {
    // The default background as Qt wrote it: files written now read the same in earlier versions.
    EXPECT_EQ(StoredColor::encode({0.37, 0.92, 0.83, 0.96}),
              (Bytes{0x01, 0xf5, 0xc2, 0x5e, 0xb8, 0xeb, 0x84, 0xd4, 0x7a, 0x00, 0x00}));
    // 65535 / 255 is 257, so an 8-bit value fills both bytes of its word: 10 becomes 2570, or
    // 0x0a0a.
    EXPECT_EQ(StoredColor::encode({10 / 255.0, 20 / 255.0, 30 / 255.0, 128 / 255.0}),
              (Bytes{0x01, 0x80, 0x80, 0x0a, 0x0a, 0x14, 0x14, 0x1e, 0x1e, 0x00, 0x00}));
}

TEST(StoredColorTest, WritingPinsChannelsToTheRange) {
    const double nan = std::nan("");
    // NaN is written as 0. Alpha is the last value passed in but the first word written.
    EXPECT_EQ(StoredColor::encode({1.5, -0.25, nan, 2.0}),
              (Bytes{0x01, 0xff, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST(StoredColorTest, EverySixteenBitColourReadsBackAsWritten) {
    // Rounding to the nearest word moves a channel by half a step at most; the tiny extra covers
    // floating-point error.
    const double halfAWord = 0.5 / 65535 + 1e-12;
    // Steps of 772 give 85 samples, from 0 to 64848.
    for (int word = 0; word <= 65535; word += 257 * 3 + 1) {
        const double channel = word / 65535.0;
        const RgbaColor colour{channel, 1.0 - channel, channel / 2, 1.0 - channel / 3};
        const std::optional<RgbaColor> back = StoredColor::decode(StoredColor::encode(colour));
        ASSERT_TRUE(back);
        EXPECT_NEAR(back->red, colour.red, halfAWord) << word;
        EXPECT_NEAR(back->green, colour.green, halfAWord) << word;
        EXPECT_NEAR(back->blue, colour.blue, halfAWord) << word;
        EXPECT_NEAR(back->alpha, colour.alpha, halfAWord) << word;
    }
}

} // namespace
} // namespace stamplet
