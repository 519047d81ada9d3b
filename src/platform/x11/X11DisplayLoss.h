#pragma once

namespace stamplet {

// The X server going away (it ended, or the session did) ends the program with status 1 and one
// line on standard error. Qt's connection and the program's own Xlib connections each notice it
// on their own; whichever is first says so, the others say nothing.
class X11DisplayLoss {
public:
    // Makes a broken Xlib connection report through reportAndQuit instead of Xlib's own message.
    static void watchXlibConnections();

    // Says once that the connection to the display broke and ends the process with status 1.
    [[noreturn]] static void reportAndQuit();
};

} // namespace stamplet
