/*
 * Converts between the stored bytes and RGB. decode() checks the length, splits the bytes into
 * words and picks a converter by the model byte; hues are checked there, because fromHsv() and
 * fromHsl() rely on a hue in range. encode() writes the RGB model alone, so a colour read in
 * another model is RGB once it is encoded again.
 */
#include "core/StoredColor.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stamplet::StoredColor {

namespace {

constexpr std::size_t byteCount = 11;
constexpr double wordMaximum = 65535.0;
constexpr std::uint16_t noHue = 0xFFFF;
constexpr std::uint16_t fullCircle = 36000; // hundredths of a degree

// These numbers stand in settings files, so they must keep their values.
enum class Model : std::int8_t { rgb = 1, hsv = 2, cmyk = 3, hsl = 4, extendedRgb = 5 };

// Alpha and the four component words, as they follow the model byte.
struct Words {
    std::uint16_t alpha;
    std::array<std::uint16_t, 4> components;
};

// Needs all eleven bytes, since the last word reads bytes 9 and 10. The high byte comes first:
// 0x80 then 0x00 gives 32768.
Words wordsOf(const std::vector<std::uint8_t>& bytes) {
    const auto word = [&bytes](std::size_t index) {
        const std::size_t at = 1 + 2 * index;
        return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
    };
    return {word(0), {word(1), word(2), word(3), word(4)}};
}

double fraction(std::uint16_t word) {
    return word / wordMaximum;
}

double pinned(double channel) {
    // Negated because every comparison with NaN is false: a plain test for channel <= 0.0 would
    // let NaN through.
    if (!(channel > 0.0))
        return 0.0; // NaN as well
    return std::min(channel, 1.0);
}

// IEEE 754 half precision; nothing for infinities and NaN.
std::optional<double> halfFloat(std::uint16_t bits) {
    const int exponent = (bits >> 10) & 0x1F;
    const int mantissa = bits & 0x3FF;
    if (exponent == 0x1F)
        return std::nullopt;
    // A zero exponent means a subnormal number without the implied leading bit, which is the 1024
    // in the other branch. For 0x3800 the exponent is 14 and the mantissa 0, so 1024 / 2048 gives
    // 0.5.
    const double magnitude =
        exponent == 0 ? std::ldexp(mantissa, -24) : std::ldexp(1024 + mantissa, exponent - 25);
    return (bits & 0x8000) ? -magnitude : magnitude;
}

RgbaColor fromHsv(const Words& words) {
    const auto [hue, saturationWord, valueWord, unused] = words.components;
    const double alpha = fraction(words.alpha);
    const double value = fraction(valueWord);
    // Grey has no usable hue, and the "no hue" word must not reach the sector arithmetic below.
    if (saturationWord == 0 || hue == noHue)
        return {value, value, value, alpha};
    const double saturation = fraction(saturationWord);
    // A hue word of 9000 (90 degrees) gives sector 1.5, so index 1 and within 0.5. At full
    // saturation and value, q is 0.5 and p is 0, which makes the colour (0.5, 1, 0).
    const double sector = hue / 6000.0; // 0 up to 6, one sector per 60 degrees
    const int index = static_cast<int>(sector);
    const double within = sector - index;
    const double p = value * (1.0 - saturation);
    const double q = value * (1.0 - saturation * within);
    const double t = value * (1.0 - saturation * (1.0 - within));
    switch (index) {
    case 0:
        return {value, t, p, alpha};
    case 1:
        return {q, value, p, alpha};
    case 2:
        return {p, value, t, alpha};
    case 3:
        return {p, q, value, alpha};
    case 4:
        return {t, p, value, alpha};
    // Sector 5, as isHue() has kept the index below 6.
    default:
        return {value, p, q, alpha};
    }
}

// Takes the hue in turns. Callers shift it by at most a third, so one wrap brings it back into
// 0..1. For pure red (hue 0, low 0, high 1), the red channel asks at 1/3 and gets high, while
// green asks at 0 and gets low.
double hslChannel(double low, double high, double hue) {
    if (hue < 0.0)
        hue += 1.0;
    else if (hue > 1.0)
        hue -= 1.0;
    if (hue * 6.0 < 1.0)
        return low + (high - low) * hue * 6.0;
    if (hue * 2.0 < 1.0)
        return high;
    if (hue * 3.0 < 2.0)
        return low + (high - low) * (2.0 / 3.0 - hue) * 6.0;
    return low;
}

RgbaColor fromHsl(const Words& words) {
    const auto [hueWord, saturationWord, lightnessWord, unused] = words.components;
    const double alpha = fraction(words.alpha);
    const double lightness = fraction(lightnessWord);
    if (saturationWord == 0 || hueWord == noHue)
        return {lightness, lightness, lightness, alpha};
    if (lightnessWord == 0)
        return {0.0, 0.0, 0.0, alpha};
    const double hue = hueWord / static_cast<double>(fullCircle);
    const double saturation = fraction(saturationWord);
    // The two bounds lie equally far from the lightness: 0.25 at full saturation gives high 0.5
    // and low 0.
    const double high = lightness < 0.5 ? lightness * (1.0 + saturation)
                                        : lightness + saturation - lightness * saturation;
    const double low = 2.0 * lightness - high;
    return {hslChannel(low, high, hue + 1.0 / 3.0), hslChannel(low, high, hue),
            hslChannel(low, high, hue - 1.0 / 3.0), alpha};
}

RgbaColor fromCmyk(const Words& words) {
    const auto [cyan, magenta, yellow, blackWord] = words.components;
    const double black = fraction(blackWord);
    const auto channel = [black](std::uint16_t ink) {
        // Ink covers only what black leaves: ink 0.5 with black 0.5 gives 1 - (0.25 + 0.5) = 0.25.
        return 1.0 - (fraction(ink) * (1.0 - black) + black);
    };
    return {channel(cyan), channel(magenta), channel(yellow), fraction(words.alpha)};
}

// Extended RGB may lie beyond 0..1; the display shows it pinned, and so is it read.
std::optional<RgbaColor> fromExtendedRgb(const Words& words) {
    const std::optional<double> alpha = halfFloat(words.alpha);
    const std::optional<double> red = halfFloat(words.components[0]);
    const std::optional<double> green = halfFloat(words.components[1]);
    const std::optional<double> blue = halfFloat(words.components[2]);
    if (!alpha || !red || !green || !blue)
        return std::nullopt;
    return RgbaColor{pinned(*red), pinned(*green), pinned(*blue), pinned(*alpha)};
}

// The full circle itself is refused: 35999 is the largest hue, which keeps the HSV sector below 6.
bool isHue(std::uint16_t word) {
    return word < fullCircle || word == noHue;
}

std::uint16_t wordOf(double channel) {
    return static_cast<std::uint16_t>(std::lround(pinned(channel) * wordMaximum));
}

} // namespace

std::optional<RgbaColor> decode(const std::vector<std::uint8_t>& bytes) {
    if (bytes.size() != byteCount)
        return std::nullopt;
    const Words words = wordsOf(bytes);
    switch (static_cast<Model>(static_cast<std::int8_t>(bytes[0]))) {
    case Model::rgb:
        return RgbaColor{fraction(words.components[0]), fraction(words.components[1]),
                         fraction(words.components[2]), fraction(words.alpha)};
    case Model::hsv:
        if (!isHue(words.components[0]))
            return std::nullopt;
        return fromHsv(words);
    case Model::hsl:
        if (!isHue(words.components[0]))
            return std::nullopt;
        return fromHsl(words);
    case Model::cmyk:
        return fromCmyk(words);
    case Model::extendedRgb:
        return fromExtendedRgb(words);
    }
    // Reached by a model byte without a case above, such as 0 or 6.
    return std::nullopt;
}

std::vector<std::uint8_t> encode(const RgbaColor& colour) {
    // Alpha goes first, and the unused fifth word is 0. Opaque red becomes 1, then four bytes of
    // 255, then six zeros.
    const std::array<std::uint16_t, 5> words = {wordOf(colour.alpha), wordOf(colour.red),
                                                wordOf(colour.green), wordOf(colour.blue), 0};
    std::vector<std::uint8_t> bytes;
    bytes.reserve(byteCount);
    bytes.push_back(static_cast<std::uint8_t>(Model::rgb));
    for (const std::uint16_t word : words) {
        bytes.push_back(static_cast<std::uint8_t>(word >> 8));
        bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
    }
    return bytes;
}

} // namespace stamplet::StoredColor
