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

// Flips the panel to the other side of the pointer when it would cross the far edge, then
// clamps it into [low, high]. The low bound is applied last, so a panel larger than the room
// available hugs the low edge and runs over the high one.
double flipThenClamp(double cursor, double offset, double extent, double visibleMin,
                     double visibleMax) {
    double position = cursor + offset;
    if (visibleMax - screenMargin < position + extent)
        position = cursor - offset - extent;
    if (visibleMax - extent - screenMargin < position)
        position = visibleMax - extent - screenMargin;
    if (!(visibleMin + screenMargin <= position))
        position = visibleMin + screenMargin;
    return position;
}

} // namespace

ScreenPoint place(std::span<const Screen> screens, const std::optional<Screen>& mainScreen,
                  ScreenPoint cursor, Size panelSize) {
    const auto screen = screenUnder(screens, mainScreen, cursor);
    if (!screen)
        return {cursor.x + cursorOffset.width, cursor.y + cursorOffset.height};

    const Rect& visible = screen->visibleFrame;
    return {flipThenClamp(cursor.x, cursorOffset.width, panelSize.width, visible.minX(),
                          visible.maxX()),
            flipThenClamp(cursor.y, cursorOffset.height, panelSize.height, visible.minY(),
                          visible.maxY())};
}

} // namespace stamplet::TooltipPlacement
