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

// The stored size when it is a number greater than 0 (and finite), else 11 points. No upper
// bound: the 8 to 36 of the settings window belong to its controls.
double tooltipFontSize();
bool setTooltipFontSize(double points);

// The stored face at tooltipFontSize(); when no face is stored or none of that name is
// installed, the system's fixed-pitch font at medium weight.
QFont tooltipFont();
// Stores the face's name as fontconfig reports it, then the font's point size.
bool setTooltipFont(const QFont& font);

// Removes the five keys; anything else in the file stays.
bool resetAll();

// The file behind the settings: $XDG_CONFIG_HOME/stamplet/stamplet.conf.
QString settingsFilePath();

} // namespace stamplet::Preferences
