#pragma once

#include <chrono>
#include <optional>

namespace stamplet {

// What a desktop session lets the selection tooltip see, and so what ends a selection and what
// takes the pill away again.
//
// On X11, and in a GNOME Wayland session with Stamplet's shell extension, every press and
// release is seen: a release ends a selection and the next press hides the pill. Elsewhere in
// a Wayland session (wlroots compositors, KDE Plasma) the compositor tells no client of clicks
// in other clients' windows; the end of a selection is then guessed from the selection itself
// (it settles), and a pill that no press can be relied on to hide goes away by itself.
struct TooltipSessionRules {
    // How long a pill stays up where no press can be seen: long enough to read a timestamp,
    // short enough that a forgotten pill is gone before the user looks for something else.
    static constexpr std::chrono::milliseconds unseenPressTimeout{4000};

    // True: a release ends a selection. False: a selection that stopped changing does.
    bool releasesVisible = true;
    // A change of the selection hides the pill, whatever made it.
    bool hideOnSelectionChange = false;
    // Hides a pill this long after it was shown, when set.
    std::optional<std::chrono::milliseconds> hideAfter;

    // X11: the rules of the X11 desktop alone.
    static TooltipSessionRules x11() { return {}; }
    // A Wayland session that reports every press and release (GNOME with the extension).
    static TooltipSessionRules waylandWithButtons() { return {true, true, std::nullopt}; }
    // A Wayland session whose buttons are seen only over X11 windows, through Xwayland.
    static TooltipSessionRules waylandThroughXwayland() { return {true, true, unseenPressTimeout}; }
    // A Wayland session that reports no button at all.
    static TooltipSessionRules waylandWithoutButtons() { return {false, true, unseenPressTimeout}; }
};

} // namespace stamplet
