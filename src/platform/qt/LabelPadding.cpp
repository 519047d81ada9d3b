#include "platform/qt/LabelPadding.h"

#include <QFont>
#include <QFontMetricsF>
#include <array>

namespace stamplet {

namespace {

// GNOME Shell's top bar: the desktop's interface font (Cantarell unless changed) at 11 points,
// bold. fontconfig stands the same font in for it here as in the shell when it is missing.
QFont panelLabelFont() {
    QFont font(QStringLiteral("Cantarell"));
    font.setPointSizeF(11);
    font.setBold(true);
    return font;
}

} // namespace

QString LabelPadding::padToWidthOf(const QString& text, const QString& reference) {
    const QFontMetricsF metrics(panelLabelFont());
    double missing = metrics.horizontalAdvance(reference) - metrics.horizontalAdvance(text);
    QString padded = text;
    // Widest first, so the padding stays a short run of characters.
    constexpr std::array<char16_t, 4> spaces{u'\u2007', u' ', u'\u2009', u'\u200A'};
    for (const char16_t space : spaces) {
        const double width = metrics.horizontalAdvance(QChar(space));
        if (width <= 0) {
            continue;
        }
        while (missing >= width - 0.5) {
            padded += QChar(space);
            missing -= width;
        }
    }
    return padded;
}

} // namespace stamplet
