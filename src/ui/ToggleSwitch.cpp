/*
 * Paints a check box as a sliding switch. Only the look, the size and the clickable area are
 * replaced; the checked state, its signals and the keyboard handling stay those of QCheckBox.
 */
#include "ui/ToggleSwitch.h"

#include <QPainter>

namespace stamplet {

namespace {

constexpr int trackWidth = 38;
constexpr int trackHeight = 22;
constexpr qreal knobMargin = 2.5;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QCheckBox(parent) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize ToggleSwitch::sizeHint() const {
    return {trackWidth, trackHeight};
}

bool ToggleSwitch::hitButton(const QPoint& position) const {
    // The base class asks the style where its box and text would be, which does not match this
    // drawing, so the whole widget counts.
    return rect().contains(position);
}

void ToggleSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();
    const QRectF track = QRectF(0, (height() - trackHeight) / 2.0, trackWidth, trackHeight)
                             .adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;

    QColor fill = isChecked() ? colours.color(QPalette::Highlight) : colours.color(QPalette::Mid);
    if (!isEnabled())
        fill.setAlphaF(0.4f);
    painter.setPen(QPen(fill.darker(115), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    // The inset track is 37 by 21, so the knob is 21 - 5 = 16 across. Its left edge is at 3 when
    // off and at 37.5 - 2.5 - 16 = 19 when on.
    const qreal knob = track.height() - 2 * knobMargin;
    const qreal x = isChecked() ? track.right() - knobMargin - knob : track.left() + knobMargin;
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    painter.setBrush(QColor(Qt::white));
    painter.drawEllipse(QRectF(x, track.top() + knobMargin, knob, knob));

    if (hasFocus()) {
        painter.setPen(QPen(colours.color(QPalette::Highlight).lighter(130), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track.adjusted(-1.5, -1.5, 1.5, 1.5), radius + 1.5, radius + 1.5);
    }
}

} // namespace stamplet
