/*
 * Flips points and rectangles between the two frames around the line below the primary screen. The
 * conversions read that line anew on each call, so values from before a screen change must not be
 * mixed with later ones.
 */
#include "platform/qt/ScreenCoordinates.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace stamplet {

namespace {

TooltipPlacement::Screen describe(const QScreen& screen) {
    return {ScreenCoordinates::toUpward(screen.geometry()),
            ScreenCoordinates::toUpward(screen.availableGeometry())};
}

} // namespace

int ScreenCoordinates::primaryBottom() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 0;
    // QRect::bottom() would give the last row, one less than the line needed here.
    const QRect geometry = primary->geometry();
    return geometry.y() + geometry.height();
}

ScreenPoint ScreenCoordinates::toUpward(QPoint downward) {
    // On a primary screen 1080 high at y 0, row 1079 becomes 0 and row 0 becomes 1079.
    return {static_cast<double>(downward.x()),
            static_cast<double>(primaryBottom() - 1 - downward.y())};
}

TooltipPlacement::Rect ScreenCoordinates::toUpward(const QRect& downward) {
    // The lower edge is a line, not a pixel, so no 1 is subtracted: y 0 with height 30 gives 1080
    // - 30 = 1050.
    return {static_cast<double>(downward.x()),
            static_cast<double>(primaryBottom() - (downward.y() + downward.height())),
            static_cast<double>(downward.width()), static_cast<double>(downward.height())};
}

QPoint ScreenCoordinates::topLeftOf(ScreenPoint upwardOrigin, QSize size) {
    const int left = static_cast<int>(std::lround(upwardOrigin.x));
    const int bottom = static_cast<int>(std::lround(upwardOrigin.y));
    // Undoes the rectangle flip: bottom 100 and height 40 give 1080 - 140 = 940.
    return {left, primaryBottom() - (bottom + size.height())};
}

std::vector<TooltipPlacement::Screen> ScreenCoordinates::screens() {
    std::vector<TooltipPlacement::Screen> result;
    for (const QScreen* screen : QGuiApplication::screens())
        result.push_back(describe(*screen));
    return result;
}

std::optional<TooltipPlacement::Screen> ScreenCoordinates::primaryScreen() {
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        return describe(*primary);
    return std::nullopt;
}

} // namespace stamplet
