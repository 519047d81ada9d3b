#pragma once

#include "platform/AccessibilityTrust.h"

namespace stamplet {

class GnomeShellPointerWatch;

// In a GNOME Wayland session the selection tooltip works while Stamplet's GNOME Shell extension
// reports the mouse buttons. The line that says how to enable it comes from the watch, which
// knows when the shell has answered.
class GnomeShellAccessibilityTrust : public AccessibilityTrust {
public:
    explicit GnomeShellAccessibilityTrust(const GnomeShellPointerWatch& watch);

    bool isTrusted() const override;
    void promptUserForTrust() override;

private:
    const GnomeShellPointerWatch& watch_;
};

} // namespace stamplet
