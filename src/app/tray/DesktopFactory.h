#pragma once

#include "core/ports/Desktop.h"

#include <memory>
#include <string>

namespace stamplet {

// Picks the one desktop backend that fits the session the program was started in, and tells it
// what it needs to know of the session (a Wayland session around an X server, GNOME Shell). The
// session checks are all here, so that a backend only realises what its display server serves.
// Adding a backend is one more branch in choose() and one more case in make().
class DesktopFactory {
public:
    // Chooses from DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE and what the display server
    // offers, and tells Qt which platform plugin the backend needs. Runs before QApplication
    // exists, since Qt ends the process when it cannot reach its display.
    static DesktopFactory choose();

    // False when no backend fits; failure() then says why in one line.
    bool fits() const { return backend_ != Backend::None; }
    const std::string& failure() const { return failure_; }

    // The chosen backend's desktop; QApplication must exist by now.
    std::unique_ptr<Desktop> make() const;

private:
    enum class Backend {
        None,
        X11,
        Wayland,
    };

    DesktopFactory(Backend backend, std::string failure)
        : backend_(backend), failure_(std::move(failure)) {}

    Backend backend_;
    std::string failure_;
};

} // namespace stamplet
