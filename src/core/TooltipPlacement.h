#pragma once

#include "core/ports/ScreenPoint.h"

#include <optional>
#include <span>

namespace stamplet {

// Where the tooltip goes, in upward-growing screen coordinates (origin at the lower-left of the
// primary screen). Pure geometry, so every edge case is testable without a display.
namespace TooltipPlacement {

struct Size {
    double width = 0.0;
    double height = 0.0;
};

// A rectangle given by its lower-left corner and its size.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    double minX() const { return x; }
    double maxX() const { return x + width; }
    double minY() const { return y; }
    double maxY() const { return y + height; }

    // Half-open: the left and bottom edges are inside, the right and top edges are not.
    bool contains(ScreenPoint p) const {
        return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY();
    }
};

struct Screen {
    Rect frame;        // the whole screen
    Rect visibleFrame; // without panels and docks
};

// The panel's lower-left corner sits this far right of and above the pointer.
inline constexpr Size cursorOffset{14.0, 16.0};
// The panel keeps this distance from the edges of the visible frame.
inline constexpr double screenMargin = 4.0;

// The panel's lower-left corner for a panel of `panelSize` next to `cursor`. The screen is the
// first of `screens` whose frame holds the pointer, else `mainScreen`; with neither, the panel
// goes at the pointer plus the offset, unclamped.
ScreenPoint place(std::span<const Screen> screens, const std::optional<Screen>& mainScreen,
                  ScreenPoint cursor, Size panelSize);

} // namespace TooltipPlacement

} // namespace stamplet
