#include "ui/HexColor.h"

#include "core/RgbaColor.h"

namespace stamplet {

QString HexColor::text(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    float r = 0, g = 0, b = 0, a = 0;
    rgb.getRgbF(&r, &g, &b, &a);
    return QString::fromStdString(RgbaColor{r, g, b, a}.sl_hexString());
}

std::optional<QColor> HexColor::parse(const QString& text) {
    const std::optional<RgbaColor> parsed = RgbaColor::sl_fromHex(text.toStdString());
    if (!parsed)
        return std::nullopt;
    return QColor::fromRgbF(static_cast<float>(parsed->red), static_cast<float>(parsed->green),
                            static_cast<float>(parsed->blue), static_cast<float>(parsed->alpha));
}

} // namespace stamplet
