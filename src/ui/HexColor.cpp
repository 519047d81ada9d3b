/*
 * Both directions go through RgbaColor, with TooltipStyle converting to and from QColor, so the
 * hex syntax itself is left to the core class.
 */
#include "ui/HexColor.h"

#include "core/RgbaColor.h"
#include "ui/TooltipStyle.h"

namespace stamplet {

QString HexColor::text(const QColor& colour) {
    return QString::fromStdString(TooltipStyle::toRgbaColor(colour).sl_hexString());
}

std::optional<QColor> HexColor::parse(const QString& text) {
    const std::optional<RgbaColor> parsed = RgbaColor::sl_fromHex(text.toStdString());
    if (!parsed)
        return std::nullopt;
    return TooltipStyle::toQColor(*parsed);
}

} // namespace stamplet
