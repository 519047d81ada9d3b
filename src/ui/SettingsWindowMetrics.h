#pragma once

#include "core/Preferences.h"

#include <QColor>
#include <QPalette>
#include <QSize>
#include <QString>
#include <QWidget>

// What the parts of the settings window (layout, behaviour, preview) share: its fixed sizes,
// the size range its controls offer, and how it colours text.
namespace stamplet::SettingsWindowMetrics {

// The preview's instant, 2025-01-01T00:00:00Z, shown as the zone chosen shows it.
inline constexpr double previewInstant = 1735689600.0;
inline const QString previewText = QStringLiteral("2025-01-01T00:00:00Z");

inline constexpr QSize initialContentSize(440, 360);
inline constexpr int captionWidth = 110; // the least: a language may need a wider column
// Marks the row captions, which share one width.
inline constexpr const char* captionProperty = "stampletCaption";
inline constexpr int hexFieldWidth = 108;
inline constexpr int sizeBoxWidth = 80;
inline constexpr int previewHeight = 56;
inline constexpr int previewWidth = initialContentSize.width() - 48; // the window's inner width
inline constexpr int previewPadding = 8; // the least room around the pill in the backdrop
// The red of a refused entry and of a failed write.
inline const QColor invalidEntryColour(0xc0, 0x1c, 0x28);
inline constexpr double smallestSize = Preferences::smallestFontSize;
inline constexpr double largestSize = Preferences::largestFontSize;

inline void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

} // namespace stamplet::SettingsWindowMetrics
