#pragma once

namespace stamplet {

// Checks for an X11 display before Qt is started: Qt aborts the process when it cannot
// connect, and a missing display deserves a plain message instead.
class X11DisplayProbe {
public:
    static bool canConnect();
};

} // namespace stamplet
