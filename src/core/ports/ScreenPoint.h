#pragma once

namespace stamplet {

// A position on the desktop in pixels as Qt, X11 and Wayland give it: origin at the top-left
// corner of the desktop, x growing to the right and y growing downwards. A point is the top-left
// corner of its pixel.
struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

} // namespace stamplet
