#include "core/TooltipPlacement.h"

namespace stamplet::TooltipPlacement {

namespace {

std::optional<Screen> screenUnder(std::span<const Screen> screens,
                                  const std::optional<Screen>& mainScreen, ScreenPoint cursor) {
    for (const auto& screen : screens) {
        if (screen.frame.contains(cursor))
            return screen;
    }
    return mainScreen;
}

// Right of the pointer, or left of it where the panel would cross the right margin; then kept
// within the margins. The left bound is applied last, so a panel wider than the room available
// hugs the left margin and runs over the right one.
double leftEdge(double pointerX, double width, const Rect& visible) {
    double left = pointerX + cursorOffset.width;
    if (visible.right() - screenMargin < left + width)
        left = pointerX - cursorOffset.width - width;
    if (visible.right() - width - screenMargin < left)
        left = visible.right() - width - screenMargin;
    if (!(visible.left() + screenMargin <= left))
        left = visible.left() + screenMargin;
    return left;
}

// Above the pointer, or below it where the panel would cross the top margin; then kept within
// the margins. Both distances are taken from the bottom edge of the pointer's pixel. The bottom
// bound is applied last, so a panel taller than the room available hugs the bottom margin and
// runs over the top one.
double topEdge(double pointerY, double height, const Rect& visible) {
    const double pixelBottom = pointerY + 1.0;
    double top = pixelBottom - cursorOffset.height - height;
    if (top < visible.top() + screenMargin)
        top = pixelBottom + cursorOffset.height;
    if (top < visible.top() + screenMargin)
        top = visible.top() + screenMargin;
    if (!(top + height <= visible.bottom() - screenMargin))
        top = visible.bottom() - screenMargin - height;
    return top;
}

} // namespace

ScreenPoint place(std::span<const Screen> screens, const std::optional<Screen>& mainScreen,
                  ScreenPoint cursor, Size panelSize) {
    const auto screen = screenUnder(screens, mainScreen, cursor);
    if (!screen)
        return {cursor.x + cursorOffset.width,
                cursor.y + 1.0 - cursorOffset.height - panelSize.height};
    return {leftEdge(cursor.x, panelSize.width, screen->visibleFrame),
            topEdge(cursor.y, panelSize.height, screen->visibleFrame)};
}

} // namespace stamplet::TooltipPlacement
