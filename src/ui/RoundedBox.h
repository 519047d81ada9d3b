#pragma once

#include <QColor>
#include <QWidget>

namespace stamplet {

// A filled rectangle with rounded corners, for the preview's backdrop and its tooltip pill.
// With centreChildren set it keeps each child widget at its preferred size, centred, and lets
// a child larger than the box be cut off at the box's edges.
class RoundedBox : public QWidget {
    Q_OBJECT

public:
    explicit RoundedBox(QWidget* parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor& colour);
    void setCornerRadius(qreal radius);
    void setCentreChildren(bool centre);

    // Re-centres the children after one of them changed its preferred size.
    void centreChildren();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    QColor m_fill;
    qreal m_radius = 4.0;
    bool m_centreChildren = false;
};

} // namespace stamplet
