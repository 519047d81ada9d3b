#pragma once

#include <QWidget>

namespace stamplet {

// A pair of up and down arrows that step a number by a fixed increment within a range, next
// to a separate text field. Unlike QSpinBox it holds whatever value it is given, even outside
// its range, so that a stored value is shown as it is; a step then moves into the range.
class Stepper : public QWidget {
    Q_OBJECT

public:
    explicit Stepper(QWidget* parent = nullptr);

    double value() const { return m_value; }
    void setValue(double value); // does not emit valueChanged

    void setRange(double minimum, double maximum);
    void setIncrement(double increment) { m_increment = increment; }
    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }

    // What a click on the arrows does: emits valueChanged when the value moved.
    void stepUp() { stepBy(1); }
    void stepDown() { stepBy(-1); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void valueChanged(double value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void stepBy(int steps);
    QRect upArrowRect() const;
    QRect downArrowRect() const;

    double m_value = 0.0;
    double m_minimum = 0.0;
    double m_maximum = 100.0;
    double m_increment = 1.0;
    int m_pressedDirection = 0;
};

} // namespace stamplet
