#pragma once

#include "core/TooltipPlacement.h"
#include "core/ports/ScreenPoint.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

namespace stamplet {

// The one place where Qt's screen coordinates (origin at the top-left, y growing downwards,
// whole pixels) meet the upward-growing frame of the placement rules (origin at the lower-left
// of the primary screen).
//
// A pixel is a unit square: pixel row r covers downward y in [r, r + 1). A point stands for
// the lower-left corner of its pixel, so the bottom row of the primary screen is upward y 0
// and its top row is height - 1, and the half-open containment of the placement rules agrees
// with Qt's own QRect::contains.
class ScreenCoordinates {
public:
    static ScreenPoint toUpward(QPoint downward);
    static TooltipPlacement::Rect toUpward(const QRect& downward);
    // The top-left of a rectangle of `size` whose lower-left corner is `upwardOrigin`.
    static QPoint topLeftOf(ScreenPoint upwardOrigin, QSize size);

    // The attached screens in Qt's order, and the primary screen.
    static std::vector<TooltipPlacement::Screen> screens();
    static std::optional<TooltipPlacement::Screen> primaryScreen();

private:
    // Downward y of the line just below the primary screen: upward y 0.
    static int primaryBottom();
};

} // namespace stamplet
