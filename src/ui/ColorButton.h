#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>

class QColorDialog;

namespace stamplet {

// A colour well: a button showing its colour (over a checkerboard, so that alpha shows) that
// opens a non-modal colour picker with an alpha channel and OK and Cancel. While the picker is
// open, each colour the user points at is shown in the well and reported through colorPreviewed;
// OK reports the last one through colorPicked, Cancel (or Escape, or closing the picker) puts
// back the colour the well had before and reports colorPickCancelled.
class ColorButton : public QPushButton {
    Q_OBJECT

public:
    explicit ColorButton(QString pickerTitle, QWidget* parent = nullptr);

    QColor color() const { return m_color; }

    // Shows the colour without reporting it, in the picker too when it is open.
    void setColor(const QColor& colour);

    // The picker, created at the first click; null before.
    QColorDialog* colorDialog() const { return m_dialog; }

    // True while the picker is open, so that the well may show a colour not yet chosen.
    bool isPicking() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void colorPreviewed(const QColor& colour);
    void colorPicked(const QColor& colour);
    void colorPickCancelled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void openPicker();
    void previewColour(const QColor& colour);
    void takePickedColour(const QColor& colour);
    void cancelPick();

    QColor m_color;
    QColor m_colorBeforePicker;
    QString m_pickerTitle;
    QColorDialog* m_dialog = nullptr;
};

} // namespace stamplet
