#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// The selection tooltip's five settings. Every getter reads the settings file afresh and
// applies the default when a key is missing or holds something unusable; nothing is cached,
// so a change made in the settings window shows at the next tooltip without any notice. Every
// setter returns false when the settings file could not be written.
namespace stamplet::Preferences {

bool tooltipEnabled(); // default: true
bool setTooltipEnabled(bool enabled);

QColor tooltipBackground(); // default: RGB 0.37 / 0.92 / 0.83, alpha 0.96
bool setTooltipBackground(const QColor& colour);

QColor tooltipForeground(); // default: black
bool setTooltipForeground(const QColor& colour);

// Font sizes are kept within 8 to 36 points wherever they come from (the size controls, the
// font dialog, a file written by hand): a 500-point pill would be larger than the screen.
inline constexpr double smallestFontSize = 8;
inline constexpr double largestFontSize = 36;
// The size in that range; 11 points for a size that is not a number above 0.
double fontSizeWithinRange(double points);

// The stored size, made to fit the range (11 points when none is stored).
double tooltipFontSize();
// Stores the size made to fit the range.
bool setTooltipFontSize(double points);

// The stored face at tooltipFontSize(); when no face is stored or none of that name is
// installed, the system's fixed-pitch font at medium weight.
QFont tooltipFont();
// Stores the face's name as fontconfig reports it, then the font's point size (made to fit the
// range).
bool setTooltipFont(const QFont& font);

// Removes the five keys; anything else in the file stays.
bool resetAll();

// The file behind the settings: $XDG_CONFIG_HOME/stamplet/stamplet.conf.
QString settingsFilePath();

} // namespace stamplet::Preferences
