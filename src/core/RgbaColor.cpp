#include "core/RgbaColor.h"

#include "core/UnicodeUpperCase.h"
#include "core/UnicodeWhitespace.h"
#include "core/Utf8Text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace stamplet {

namespace {

constexpr std::string_view hexDigits = "0123456789ABCDEF";

// The text upper-cased with the full Unicode mapping, as far as it can matter for a colour:
// only a character whose upper-case form is made of ASCII letters and digits can end up as a
// hex digit, and "#" only counts at the front. Any other character makes the text unusable,
// so nothing is returned as soon as one is met.
std::optional<std::string> upperCasedColourText(std::string_view text) {
    std::string upper;
    while (!text.empty()) {
        const Utf8Text::Character character = Utf8Text::first(text);
        text.remove_prefix(character.length);
        if (character.codePoint == U'#') {
            upper.push_back('#');
            continue;
        }
        const std::string_view ascii = UnicodeUpperCase::asciiForm(character.codePoint);
        if (ascii.empty())
            return std::nullopt;
        upper.append(ascii);
    }
    return upper;
}

int digitValue(char digit) {
    return static_cast<int>(hexDigits.find(digit));
}

double channel(std::string_view digits, std::size_t pair) {
    const int high = digitValue(digits[2 * pair]);
    const int low = digitValue(digits[2 * pair + 1]);
    return (high * 16 + low) / 255.0;
}

// Channels are meant to lie in 0..1; anything else (NaN included) is pinned to the nearest end
// so that the text always has two digits per channel.
int scaledChannel(double component) {
    if (!(component > 0.0))
        return 0;
    if (component >= 1.0)
        return 255;
    return static_cast<int>(std::lround(component * 255.0)); // halves go away from zero
}

} // namespace

std::optional<RgbaColor> RgbaColor::sl_fromHex(std::string_view text) {
    std::optional<std::string> digits = upperCasedColourText(UnicodeWhitespace::trim(text));
    if (!digits)
        return std::nullopt;
    if (!digits->empty() && digits->front() == '#')
        digits->erase(0, 1);

    const std::size_t count = digits->size(); // ASCII only by now: one byte per character
    if (count != 3 && count != 6 && count != 8)
        return std::nullopt;
    if (digits->find_first_not_of(hexDigits) != std::string::npos)
        return std::nullopt;

    if (count == 3)
        *digits = {(*digits)[0], (*digits)[0], (*digits)[1],
                   (*digits)[1], (*digits)[2], (*digits)[2]};

    RgbaColor colour;
    colour.red = channel(*digits, 0);
    colour.green = channel(*digits, 1);
    colour.blue = channel(*digits, 2);
    colour.alpha = digits->size() == 8 ? channel(*digits, 3) : 1.0;
    return colour;
}

std::string RgbaColor::sl_hexString() const {
    const int r = scaledChannel(red);
    const int g = scaledChannel(green);
    const int b = scaledChannel(blue);
    const int a = scaledChannel(alpha);
    std::array<char, 10> buffer{};
    if (a == 255)
        std::snprintf(buffer.data(), buffer.size(), "#%02X%02X%02X", r, g, b);
    else
        std::snprintf(buffer.data(), buffer.size(), "#%02X%02X%02X%02X", r, g, b, a);
    return buffer.data();
}

} // namespace stamplet
