#pragma once

#include "core/ports/AccessibilityTrust.h"

namespace stamplet {

class XInputMouseMonitor;

// On X11 no permission is needed to watch the mouse and read the PRIMARY selection: the
// program counts as trusted when Qt runs on X11 and the display offers XInput 2.1. Anywhere
// else (a Wayland session, an X server without XInput 2.1) it is not trusted, and the prompt
// is one notice on standard error that the selection tooltip needs an X11 session.
class X11AccessibilityTrust : public AccessibilityTrust {
public:
    explicit X11AccessibilityTrust(const XInputMouseMonitor& mouse);

    bool isTrusted() const override;
    void promptUserForTrust() override;

private:
    const XInputMouseMonitor& mouse_;
    bool prompted_ = false;
};

} // namespace stamplet
