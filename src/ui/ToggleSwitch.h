#pragma once

#include <QCheckBox>

namespace stamplet {

// A check box drawn as an on/off switch: a rounded track with a knob at its left (off) or
// right (on) end. Behaves in every other way as a QCheckBox without text.
class ToggleSwitch : public QCheckBox {
    Q_OBJECT

public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& position) const override;
};

} // namespace stamplet
