#include "ui/Preferences.h"

#include "core/FontconfigName.h"
#include "platform/qt/QSettingsStore.h"

#include <QDataStream>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

namespace stamplet::Preferences {

namespace {

constexpr std::string_view enabledKey = "tooltipEnabled";
constexpr std::string_view backgroundKey = "tooltipBackgroundColor";
constexpr std::string_view foregroundKey = "tooltipTextColor";
constexpr std::string_view fontNameKey = "tooltipFontName";
constexpr std::string_view fontSizeKey = "tooltipFontSize";

constexpr double defaultFontSize = 11.0;

// The colour bytes are QColor's own stream form, which keeps its spec (RGB, HSV, CMYK, HSL or
// extended RGB) and all 16 bits of each channel: one signed byte for the spec, then five
// 16-bit words. The stream version is pinned so that a later Qt reads what this one wrote.
constexpr QDataStream::Version colourStreamVersion = QDataStream::Qt_6_0;
constexpr qsizetype colourByteCount = 11;

QColor defaultBackground() {
    return QColor::fromRgbF(0.37f, 0.92f, 0.83f, 0.96f);
}

QColor defaultForeground() {
    return QColor(Qt::black);
}

QSettingsStore store() {
    return QSettingsStore(QSettingsStore::defaultFilePath());
}

// QColor's stream reader takes any spec byte and any hue, which leaves a colour that Qt's own
// conversions mishandle. Only what QColor itself writes is let through.
bool isWellFormedColourStream(const QByteArray& bytes) {
    if (bytes.size() != colourByteCount)
        return false;
    QDataStream stream(bytes);
    stream.setVersion(colourStreamVersion);
    qint8 spec = 0;
    quint16 alpha = 0;
    quint16 first = 0;
    stream >> spec >> alpha >> first;
    switch (spec) {
    case QColor::Rgb:
    case QColor::Cmyk:
    case QColor::ExtendedRgb:
        return true;
    case QColor::Hsv:
    case QColor::Hsl:
        // The hue, in hundredths of a degree, or 0xFFFF for "no hue" (greys).
        return first < 36000 || first == 0xFFFF;
    default:
        return false;
    }
}

bool hasFiniteComponents(const QColor& colour) {
    float r = 0, g = 0, b = 0, a = 0;
    colour.getRgbF(&r, &g, &b, &a);
    return std::isfinite(r) && std::isfinite(g) && std::isfinite(b) && std::isfinite(a);
}

std::optional<QColor> decodeColour(const std::vector<std::uint8_t>& stored) {
    const QByteArray bytes(reinterpret_cast<const char*>(stored.data()),
                           static_cast<qsizetype>(stored.size()));
    if (!isWellFormedColourStream(bytes))
        return std::nullopt;
    QDataStream stream(bytes);
    stream.setVersion(colourStreamVersion);
    QColor colour;
    stream >> colour;
    if (stream.status() != QDataStream::Ok || !colour.isValid() || !hasFiniteComponents(colour))
        return std::nullopt;
    return colour;
}

std::optional<std::vector<std::uint8_t>> encodeColour(const QColor& colour) {
    if (!colour.isValid())
        return std::nullopt;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(colourStreamVersion);
    stream << colour;
    if (stream.status() != QDataStream::Ok)
        return std::nullopt;
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

QColor readColour(std::string_view key, const QColor& fallback) {
    const std::optional<std::vector<std::uint8_t>> bytes = store().bytesValue(key);
    if (!bytes)
        return fallback;
    return decodeColour(*bytes).value_or(fallback);
}

// A colour that cannot be encoded (an invalid QColor) removes the key, so the default applies
// from then on rather than an older choice.
bool sl_setColor(std::string_view key, const QColor& colour) {
    QSettingsStore settings = store();
    if (const std::optional<std::vector<std::uint8_t>> bytes = encodeColour(colour))
        return settings.setBytes(key, *bytes);
    return settings.remove(key);
}

QString caseInsensitiveMatch(const QStringList& names, const QString& wanted) {
    for (const QString& name : names) {
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

// The installed face with that fontconfig name, if any. Asks the font database rather than
// QFont, which would silently substitute another family for a missing one.
std::optional<QFont> installedFont(const std::string& storedName, double size) {
    const FontconfigName name = FontconfigName::parse(storedName);
    const QString family =
        caseInsensitiveMatch(QFontDatabase::families(), QString::fromStdString(name.family));
    if (family.isEmpty())
        return std::nullopt;
    QFont font(family);
    if (!name.style.empty()) {
        const QString style =
            caseInsensitiveMatch(QFontDatabase::styles(family), QString::fromStdString(name.style));
        if (style.isEmpty())
            return std::nullopt;
        font = QFontDatabase::font(family, style, 12);
    }
    font.setPointSizeF(size);
    return font;
}

QFont fallbackFont(double size) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setWeight(QFont::Medium);
    font.setPointSizeF(size);
    return font;
}

} // namespace

bool tooltipEnabled() {
    return store().boolValue(enabledKey).value_or(true);
}

bool setTooltipEnabled(bool enabled) {
    return store().setBool(enabledKey, enabled);
}

QColor tooltipBackground() {
    return readColour(backgroundKey, defaultBackground());
}

bool setTooltipBackground(const QColor& colour) {
    return sl_setColor(backgroundKey, colour);
}

QColor tooltipForeground() {
    return readColour(foregroundKey, defaultForeground());
}

bool setTooltipForeground(const QColor& colour) {
    return sl_setColor(foregroundKey, colour);
}

double fontSizeWithinRange(double points) {
    // NaN and infinities, like sizes not above 0, are no size at all.
    if (!(points > 0.0) || !std::isfinite(points))
        return defaultFontSize;
    return std::clamp(points, smallestFontSize, largestFontSize);
}

double tooltipFontSize() {
    return fontSizeWithinRange(store().doubleValue(fontSizeKey).value_or(0.0));
}

bool setTooltipFontSize(double points) {
    return store().setDouble(fontSizeKey, fontSizeWithinRange(points));
}

QFont tooltipFont() {
    const double size = tooltipFontSize();
    const std::optional<std::string> name = store().stringValue(fontNameKey);
    if (name && !name->empty()) {
        if (std::optional<QFont> font = installedFont(*name, size))
            return *font;
    }
    return fallbackFont(size);
}

bool setTooltipFont(const QFont& font) {
    // QFontInfo names the face fontconfig actually chose, not the family that was asked for.
    const QFontInfo info(font);
    const FontconfigName name{info.family().toStdString(), info.styleName().toStdString()};
    const double size =
        fontSizeWithinRange(font.pointSizeF() > 0 ? font.pointSizeF() : info.pointSizeF());
    QSettingsStore settings = store();
    const bool nameStored = settings.setString(fontNameKey, name.text());
    const bool sizeStored = settings.setDouble(fontSizeKey, size);
    return nameStored && sizeStored;
}

bool resetAll() {
    QSettingsStore settings = store();
    bool allRemoved = true;
    for (const std::string_view key :
         {backgroundKey, foregroundKey, fontNameKey, fontSizeKey, enabledKey})
        allRemoved = settings.remove(key) && allRemoved;
    return allRemoved;
}

QString settingsFilePath() {
    return QSettingsStore::defaultFilePath();
}

} // namespace stamplet::Preferences
