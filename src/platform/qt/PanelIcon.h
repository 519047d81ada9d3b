#pragma once

#include "core/TrayState.h"

#include <QColor>
#include <QImage>
#include <QString>

namespace stamplet {

// What the clock icon shows besides the clock, for panels that draw no text next to it (the
// XEmbed tray, XFCE, KDE): a dot while a recognised value is ready, a check mark for the moment
// the copy is confirmed. Panels that draw the title show the same cue next to it.
enum class PanelIconCue { None, ValueReady, Copied };

// The panel icon in its three forms, as named icons for panels that look them up (with a
// directory that holds them) and as images in one colour for those that take pixels.
class PanelIcon {
public:
    // The cue for what the tray item shows: none when empty, the dot for a value, the check
    // mark while the copy is confirmed.
    static PanelIconCue cueFor(const TrayState& state);

    // The icon's name in the icon theme, such as "stamplet-symbolic".
    static QString iconName(PanelIconCue cue);

    // The icon drawn in one colour, size by size pixels; a null image when the program's
    // resources are missing (a test build).
    static QImage render(PanelIconCue cue, const QColor& colour, int size);

    // The light clock suits dark panels, the dark one light panels.
    static QColor colourFor(const QColor& background);

    // A directory in which icon lookups find the named icons (the IconThemePath of a
    // StatusNotifierItem): the installed icon directory next to the program when it holds
    // them, otherwise one written under the runtime directory from the program's resources.
    // Empty when neither is possible; panels then fall back to the pixels.
    static QString themeDirectory();
};

} // namespace stamplet
