#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// A colour as four channels from 0 to 1 (red, green, blue, alpha) in the display's RGB space,
// and its hexadecimal text form as the settings window shows and accepts it.
struct RgbaColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    // Reads #RGB, #RRGGBB or #RRGGBBAA (UTF-8; "#" optional, any letter case, surrounding
    // whitespace ignored). Every other text gives nothing.
    static std::optional<RgbaColor> sl_fromHex(std::string_view text);

    // "#RRGGBB" when the alpha channel rounds to 255, else "#RRGGBBAA"; upper-case digits.
    std::string sl_hexString() const;

    friend bool operator==(const RgbaColor&, const RgbaColor&) = default;
};

} // namespace stamplet
