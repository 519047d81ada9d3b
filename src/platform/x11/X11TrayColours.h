#pragma once

#include <QColor>
#include <QRect>
#include <optional>

namespace stamplet {

// What an XEmbed system tray tells about its colours, read from the tray itself.
class X11TrayColours {
public:
    // The foreground colour the tray asks its icons to draw with (_NET_SYSTEM_TRAY_COLORS on
    // the tray manager's window), when it sets one.
    static std::optional<QColor> requestedForeground();

    // The tray's background as it shows on screen in a corner of the given icon geometry (our
    // clock leaves the corners empty, so the tray or its visual shows through there).
    static std::optional<QColor> backgroundAround(const QRect& iconGeometry);
};

} // namespace stamplet
