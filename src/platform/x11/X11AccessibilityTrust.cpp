#include "platform/x11/X11AccessibilityTrust.h"

#include "platform/x11/XInputMouseMonitor.h"

#include <QGuiApplication>
#include <cstdio>

namespace stamplet {

X11AccessibilityTrust::X11AccessibilityTrust(const XInputMouseMonitor& mouse) : mouse_(mouse) {}

bool X11AccessibilityTrust::isTrusted() const {
    // The pointer position and the selection come through Qt, so Qt has to be on X11 too.
    return QGuiApplication::platformName() == QLatin1String("xcb") && mouse_.hasRawButtonEvents();
}

void X11AccessibilityTrust::promptUserForTrust() {
    if (prompted_)
        return;
    prompted_ = true;
    std::fputs("Stamplet: the selection tooltip needs an X11 session with XInput 2.1; "
               "it stays off.\n",
               stderr);
}

} // namespace stamplet
