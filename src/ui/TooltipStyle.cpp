/*
 * Carries the tooltip's colours and font between Preferences and Qt's types, in both directions.
 * Colours pass through toQColor and toRgbaColor, which scale by the same factor, so a 16-bit
 * channel survives the round trip unchanged. A stored font goes out through fontFor, which falls
 * back to a fixed-pitch font when the face cannot be found, and a chosen one comes back through
 * setFont, which stores the resolved face. Nothing is cached: each getter works from the
 * Preferences as they are at the call.
 */
#include "ui/TooltipStyle.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRgba64>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace stamplet::TooltipStyle {

namespace {

constexpr double wordMaximum = 65535.0;

quint16 wordOf(double channel) {
    // Negated so that NaN, which fails every comparison, also gives 0 and does not reach lround.
    if (!(channel > 0.0))
        return 0;
    // Capped first, then rounded to nearest: 0.5 becomes 32767.5 and so 32768, while 1.0 and
    // anything above it give 65535.
    return static_cast<quint16>(std::lround(std::min(channel, 1.0) * wordMaximum));
}

// Answers the list's own spelling, not the wanted one, so later database lookups use the exact
// installed name. An empty string means no match.
QString caseInsensitiveMatch(const QStringList& names, const QString& wanted) {
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// The installed face with that name, if any. Asks the font database rather than QFont, which
// would silently substitute another family for a missing one.
std::optional<QFont> installedFont(const FontconfigName& face, double points) {
    const QString family =
        caseInsensitiveMatch(QFontDatabase::families(), QString::fromStdString(face.family));
    if (family.isEmpty())
        return std::nullopt;
    QFont font(family);
    // Without a style the family alone picks the face. With one, a style the family lacks rejects
    // the whole face, so that the caller falls back.
    if (!face.style.empty()) {
        const QString style =
            caseInsensitiveMatch(QFontDatabase::styles(family), QString::fromStdString(face.style));
        if (style.isEmpty())
            return std::nullopt;
        // The 12 is temporary, as this call takes a whole number of points; the real size, which
        // may be fractional, is set below for both paths.
        font = QFontDatabase::font(family, style, 12);
    }
    font.setPointSizeF(points);
    return font;
}

QFont fixedPitchFont(double points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setWeight(QFont::Medium);
    font.setPointSizeF(points);
    return font;
}

} // namespace

QColor toQColor(const RgbaColor& colour) {
    return QColor::fromRgba64(wordOf(colour.red), wordOf(colour.green), wordOf(colour.blue),
                              wordOf(colour.alpha));
}

RgbaColor toRgbaColor(const QColor& colour) {
    const QRgba64 rgb = colour.rgba64(); // converted to RGB, extended values pinned to 0..1
    return {rgb.red() / wordMaximum, rgb.green() / wordMaximum, rgb.blue() / wordMaximum,
            rgb.alpha() / wordMaximum};
}

QColor background(const Preferences& preferences) {
    return toQColor(preferences.tooltipBackground());
}

bool setBackground(Preferences& preferences, const QColor& colour) {
    return preferences.setTooltipBackground(toRgbaColor(colour));
}

QColor foreground(const Preferences& preferences) {
    return toQColor(preferences.tooltipForeground());
}

bool setForeground(Preferences& preferences, const QColor& colour) {
    return preferences.setTooltipForeground(toRgbaColor(colour));
}

QFont fontFor(const std::optional<FontconfigName>& face, double points) {
    if (face) {
        if (std::optional<QFont> font = installedFont(*face, points))
            return *font;
    }
    return fixedPitchFont(points);
}

QFont font(const Preferences& preferences) {
    return fontFor(preferences.tooltipFontFace(), preferences.tooltipFontSize());
}

bool setFont(Preferences& preferences, const QFont& font) {
    // QFontInfo names the face fontconfig actually chose, not the family that was asked for.
    const QFontInfo info(font);
    const FontconfigName face{info.family().toStdString(), info.styleName().toStdString()};
    // A font sized in pixels reports a point size of -1, so the size then comes from the resolved
    // font.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : info.pointSizeF();
    return preferences.setTooltipFont(face, points);
}

} // namespace stamplet::TooltipStyle
