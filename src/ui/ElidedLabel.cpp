/*
 * Keeps the full text and shortens it only while painting, to the width of that moment, so text()
 * and the mouse-over tooltip still give all of it.
 */
#include "ui/ElidedLabel.h"

#include <QFontMetrics>
#include <QPainter>

namespace stamplet {

ElidedLabel::ElidedLabel(QWidget* parent) : QWidget(parent) {
    // Ignored makes layouts disregard the preferred width; with the minimum width of 0, a long
    // text cannot push its row wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setText(const QString& text) {
    m_text = text;
    setToolTip(text);
    updateGeometry();
    update();
}

QSize ElidedLabel::sizeHint() const {
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(m_text), metrics.height()};
}

QSize ElidedLabel::minimumSizeHint() const {
    return {0, QFontMetrics(font()).height()};
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QFontMetrics metrics(font());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(m_text, Qt::ElideRight, width()));
}

} // namespace stamplet
