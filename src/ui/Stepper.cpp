/*
 * Draws a two-part stepper and turns left clicks, the Up and Down keys and the wheel into steps.
 * All of them end in stepBy(), the one place that clamps the value and emits valueChanged.
 * setValue() and setRange() neither clamp the value nor emit, so an owner can mirror a value
 * without a feedback loop. The two arrow rectangles serve both painting and hit testing, so
 * picture and click areas agree.
 */
#include "ui/Stepper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <algorithm>

namespace stamplet {

Stepper::Stepper(QWidget* parent) : QWidget(parent) {
    // Focus comes by Tab and not by click, so pressing an arrow leaves the keyboard focus where it
    // was.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Stepper::setValue(double value) {
    m_value = value;
    update();
}

void Stepper::setRange(double minimum, double maximum) {
    m_minimum = minimum;
    // A reversed range collapses to its minimum, (10, 5) becoming 10 to 10, because std::clamp
    // needs bounds in order.
    m_maximum = std::max(minimum, maximum);
    update();
}

QSize Stepper::sizeHint() const {
    return {18, 26};
}

QRect Stepper::upArrowRect() const {
    return QRect(0, 0, width(), height() / 2);
}

QRect Stepper::downArrowRect() const {
    // The lower half takes the odd pixel: a height of 25 splits into 12 and 13 without a gap.
    return QRect(0, height() / 2, width(), height() - height() / 2);
}

void Stepper::stepBy(int steps) {
    // A value outside the range lands on the nearest bound: with 8 to 36 and increment 1, a step
    // down from 50 gives 49, clamped to 36. A step up at 36 changes nothing and emits nothing.
    const double next = std::clamp(m_value + steps * m_increment, m_minimum, m_maximum);
    if (next == m_value)
        return;
    // Stored before the signal, so a slot that reads value() gets the new one.
    m_value = next;
    update();
    Q_EMIT valueChanged(m_value);
}

void Stepper::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& colours = palette();

    // The half-pixel inset centres the one-pixel outline on whole pixels and keeps it sharp.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(colours.color(QPalette::Mid));
    painter.setBrush(colours.color(QPalette::Button));
    painter.drawRoundedRect(frame, 4, 4);

    // Fills the whole frame but clips to one half, so the outer corners stay round and the middle
    // edge straight.
    const auto pressedHalf = [&](const QRect& half) {
        painter.save();
        painter.setClipRect(half);
        painter.setBrush(colours.color(QPalette::Midlight).darker(115));
        painter.drawRoundedRect(frame, 4, 4);
        painter.restore();
    };
    if (m_pressedDirection > 0)
        pressedHalf(upArrowRect());
    else if (m_pressedDirection < 0)
        pressedHalf(downArrowRect());

    const qreal middle = height() / 2.0;
    painter.drawLine(QPointF(frame.left() + 3, middle), QPointF(frame.right() - 3, middle));

    const auto arrow = [&](const QRect& half, bool up, bool enabled) {
        const QPointF centre = QRectF(half).center();
        const qreal w = 3.5;
        const qreal h = 2.0;
        QPainterPath path;
        path.moveTo(centre.x() - w, centre.y() + (up ? h : -h));
        path.lineTo(centre.x(), centre.y() + (up ? -h : h));
        path.lineTo(centre.x() + w, centre.y() + (up ? h : -h));
        QColor ink = colours.color(QPalette::ButtonText);
        if (!enabled || !isEnabled())
            ink.setAlphaF(0.35f);
        painter.setPen(QPen(ink, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    };
    arrow(upArrowRect().translated(0, 1), true, m_value < m_maximum);
    arrow(downArrowRect().translated(0, -1), false, m_value > m_minimum);

    if (hasFocus()) {
        painter.setPen(QPen(colours.color(QPalette::Highlight), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame, 4, 4);
    }
}

void Stepper::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressedDirection = upArrowRect().contains(event->position().toPoint()) ? 1 : -1;
    stepBy(m_pressedDirection);
    update();
}

void Stepper::mouseReleaseEvent(QMouseEvent* event) {
    m_pressedDirection = 0;
    update();
    QWidget::mouseReleaseEvent(event);
}

void Stepper::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        break;
    case Qt::Key_Down:
        stepDown();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void Stepper::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (delta > 0)
        stepUp();
    else if (delta < 0)
        stepDown();
    // Accepted even without a step, so a scrolling parent does not move too.
    event->accept();
}

} // namespace stamplet
