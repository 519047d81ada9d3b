#pragma once

namespace stamplet {

// A position on the desktop in points, origin at the lower-left corner of the primary screen,
// x growing to the right and y growing upwards. The tooltip placement rules are written in this
// frame; the Qt realisations convert from Qt's downward-growing coordinates in one place.
struct ScreenPoint {
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const ScreenPoint&, const ScreenPoint&) = default;
};

} // namespace stamplet
