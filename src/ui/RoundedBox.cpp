/*
 * Paints its own background and, when centring is on, places its direct children by hand instead
 * of through a layout. Centring therefore has to be repeated when it is switched on, after a
 * resize and on a layout request.
 */
#include "ui/RoundedBox.h"

#include <QEvent>
#include <QPainter>

namespace stamplet {

RoundedBox::RoundedBox(QWidget* parent) : QWidget(parent) {}

void RoundedBox::setFillColor(const QColor& colour) {
    m_fill = colour;
    update();
}

void RoundedBox::setCornerRadius(qreal radius) {
    m_radius = radius;
    update();
}

void RoundedBox::setCentreChildren(bool centre) {
    m_centreChildren = centre;
    centreChildren();
}

void RoundedBox::centreChildren() {
    if (!m_centreChildren)
        return;
    // Only direct children are moved, since deeper widgets are positioned relative to their own
    // parent.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QSize size = child->sizeHint();
        // A larger child gets a negative offset: 140 wide in a 100 wide box starts at -20 and
        // loses 20 pixels on each side.
        child->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2,
                           size.width(), size.height());
    }
}

void RoundedBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

void RoundedBox::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreChildren();
}

bool RoundedBox::event(QEvent* event) {
    // A child without a layout of ours to tell asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest)
        centreChildren();
    return QWidget::event(event);
}

} // namespace stamplet
