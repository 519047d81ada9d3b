#include "platform/dbus/GnomeShellAccessibilityTrust.h"

#include "platform/dbus/GnomeShellPointerWatch.h"

namespace stamplet {

GnomeShellAccessibilityTrust::GnomeShellAccessibilityTrust(const GnomeShellPointerWatch& watch)
    : watch_(watch) {}

bool GnomeShellAccessibilityTrust::isTrusted() const {
    return watch_.isSubscribed();
}

void GnomeShellAccessibilityTrust::promptUserForTrust() {
    // The watch itself says how to enable the extension, once the shell has answered.
}

} // namespace stamplet
