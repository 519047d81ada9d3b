#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

class QColorDialog;

namespace stamplet {

// A colour well: a button showing its colour (over a checkerboard, so that alpha shows) that
// opens a non-modal colour picker with an alpha channel. Every colour the user picks there is
// reported at once through colorPicked, while the picker stays open.
class ColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit ColorButton(QString pickerTitle, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

    // Shows the colour without reporting it, in the picker too when it is open.
    void setColor(const QColor& colour);

    // The picker, created at the first click; null before.
    QColorDialog* colorDialog() const { return m_dialog; }

    QSize sizeHint() const override;

Q_SIGNALS:
    void colorPicked(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openPicker();
    void takePickedColour(const QColor& colour);

    QColor m_color;
    QString m_pickerTitle;
    QColorDialog* m_dialog = nullptr;
};

} // namespace stamplet
