#pragma once

#include "core/RgbaColor.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace stamplet {

// A colour as settings files of earlier versions keep it (the program now writes hex text): the
// eleven bytes of Qt's data-stream form of a colour (QDataStream version 6.0 and later,
// big-endian). One signed byte names the colour model (1 RGB, 2 HSV, 3 CMYK, 4 HSL, 5 extended
// RGB), then five 16-bit words: alpha and the model's components, each a fraction of 65535 (hue in
// hundredths of a degree, 65535 for "no hue"); in extended RGB, alpha, red, green and blue are
// half-precision floats. Files written by earlier versions hold any of these models; encode()
// writes RGB.
namespace StoredColor {

// The colour in RGB, channels within 0..1, for bytes of any of the five models; nothing for
// bytes that are not such a colour (another length or model, a hue beyond 360 degrees, a
// channel that is not a finite number).
std::optional<RgbaColor> decode(const std::vector<std::uint8_t>& bytes);

// The RGB form, each channel pinned to 0..1 (NaN to 0) and kept to 16 bits.
std::vector<std::uint8_t> encode(const RgbaColor& colour);

} // namespace StoredColor

} // namespace stamplet
