#pragma once

#include "core/ports/ScreenPoint.h"

#include <optional>
#include <span>

namespace stamplet {

// Where the tooltip goes, in the desktop's pixel coordinates (y growing downwards). Pure
// geometry, so every edge case is testable without a display.
namespace TooltipPlacement {

struct Size {
    double width = 0.0;
    double height = 0.0;
};

// A rectangle given by its top-left corner and its size.
struct Rect {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;

    double left() const { return x; }
    double right() const { return x + width; }
    double top() const { return y; }
    double bottom() const { return y + height; }

    // Half-open, like QRect::contains for pixels: the left and top edges are inside, the right
    // and bottom edges are not.
    bool contains(ScreenPoint p) const {
        return p.x >= left() && p.x < right() && p.y >= top() && p.y < bottom();
    }
};

struct Screen {
    Rect frame;        // the whole screen
    Rect visibleFrame; // without panels and docks
};

// The panel's lower-left corner sits this far right of and above the lower-left corner of the
// pointer's pixel.
inline constexpr Size cursorOffset{14.0, 16.0};
// The panel keeps this distance from the edges of the visible frame.
inline constexpr double screenMargin = 4.0;

// The panel's top-left corner for a panel of `panelSize` next to `cursor`: right of and above the
// pointer, flipped to its left or below it where the panel would cross the visible frame's
// margin, then kept inside that margin. The screen is the first of `screens` whose frame holds
// the pointer, else `mainScreen`; with neither, the panel goes at the offset, unclamped.
ScreenPoint place(std::span<const Screen> screens, const std::optional<Screen>& mainScreen,
                  ScreenPoint cursor, Size panelSize);

} // namespace TooltipPlacement

} // namespace stamplet
