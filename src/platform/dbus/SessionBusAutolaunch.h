#pragma once

namespace stamplet {

// Without DBUS_SESSION_BUS_ADDRESS, libdbus looks for $XDG_RUNTIME_DIR/bus and otherwise
// "autolaunches" a session bus through dbus-launch: a dbus-daemon that outlives the program.
// A tray program must not leave daemons behind; without a bus it uses the XEmbed tray.
class SessionBusAutolaunch {
public:
    // Before Qt first connects: when no session bus is named and the runtime directory has
    // none, sets DBUS_SESSION_BUS_ADDRESS to an address libdbus refuses ("disabled:", an
    // unknown transport), so connecting fails at once instead of launching a daemon.
    static void preventWhenNoBus();
};

} // namespace stamplet
