#pragma once

namespace stamplet {

// The tray program lives in a shared library next to the binary, loaded only when the tray runs,
// so that `stamplet decode` and the other commands start without loading Qt, X11 and D-Bus.
class TrayLibrary {
public:
    // The name the library exports its entry under: int (int argc, char** argv).
    static constexpr const char* entryName = "stamplet_tray_main";

    // Loads the library and runs the tray program; returns its exit status, or 1 with one line on
    // standard error when the library cannot be loaded.
    static int run(int argc, char** argv);
};

} // namespace stamplet
