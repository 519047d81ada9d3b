#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace stamplet {

// The hex colour text of the core's RgbaColor, for QColor.
class HexColor {
public:
    // The colour in RGB (HSV, HSL and CMYK colours are converted; there is no colour
    // management, so RGB is the display's), as "#RRGGBB" or "#RRGGBBAA".
    static QString text(const QColor& colour);

    // An RGB colour for an accepted hex text, nothing for any other text.
    static std::optional<QColor> parse(const QString& text);
};

} // namespace stamplet
