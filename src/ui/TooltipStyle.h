#pragma once

#include "core/Preferences.h"

#include <QColor>
#include <QFont>
#include <optional>

// The tooltip's colours and font from the preferences, in Qt's types: what the tooltip panel
// and the settings window draw with and what their controls hand back.
namespace stamplet::TooltipStyle {

// QColor's 16 bits a channel; a colour of another model (HSV, HSL, CMYK) in RGB.
QColor toQColor(const RgbaColor& colour);
RgbaColor toRgbaColor(const QColor& colour);

QColor background(const Preferences& preferences);
bool setBackground(Preferences& preferences, const QColor& colour);
QColor foreground(const Preferences& preferences);
bool setForeground(Preferences& preferences, const QColor& colour);

// The installed font of that face at that size; when there is no face or none of that name is
// installed, the system's fixed-pitch font at medium weight.
QFont fontFor(const std::optional<FontconfigName>& face, double points);

// The stored face at the stored size, as fontFor() resolves it.
QFont font(const Preferences& preferences);
// Stores the face fontconfig chose for the font, by its fontconfig name, and the font's size
// (made to fit the range).
bool setFont(Preferences& preferences, const QFont& font);

} // namespace stamplet::TooltipStyle
