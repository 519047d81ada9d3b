/*
 * Draws a button as a colour swatch and keeps that swatch in step with a picker dialog. The shown
 * colour follows the dialog while the user chooses, and the colour saved on opening is what
 * cancelling restores and what OK is compared with. Changes the code itself makes to the dialog
 * are done with its signals blocked, so they are not taken for the user's choices.
 */
#include "ui/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <utility>

namespace stamplet {

namespace {

constexpr int swatchInset = 5;
constexpr int checkerSize = 4;

// Squares whose column and row add up to an odd number turn grey: the one at offset (4, 0) has sum
// 1 and is grey, the one at (4, 4) has sum 2 and stays white. Intersecting with the area trims the
// squares that would stick out on the right and at the bottom.
void paintChecker(QPainter& painter, const QRect& area) {
    painter.fillRect(area, Qt::white);
    for (int y = area.top(); y <= area.bottom(); y += checkerSize) {
        for (int x = area.left(); x <= area.right(); x += checkerSize) {
            if (((x - area.left()) / checkerSize + (y - area.top()) / checkerSize) % 2 == 0)
                continue;
            painter.fillRect(QRect(x, y, checkerSize, checkerSize).intersected(area),
                             QColor(204, 204, 204));
        }
    }
}

} // namespace

ColorButton::ColorButton(QString pickerTitle, QWidget* parent)
    : QPushButton(parent), m_color(Qt::black), m_pickerTitle(std::move(pickerTitle)) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, &ColorButton::openPicker);
}

void ColorButton::setColor(const QColor& colour) {
    m_color = colour;
    if (m_dialog) {
        const QSignalBlocker quiet(m_dialog);
        m_dialog->setCurrentColor(colour);
    }
    update();
}

QSize ColorButton::sizeHint() const {
    return {44, 26};
}

void ColorButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButtonBevel, option);

    // At the size hint of 44 by 26 this leaves a swatch of 34 by 16.
    const QRect swatch = rect().adjusted(swatchInset, swatchInset, -swatchInset, -swatchInset);
    painter.save();
    painter.setClipRect(swatch);
    paintChecker(painter, swatch);
    painter.fillRect(swatch, m_color);
    painter.restore();
    painter.setPen(QColor(0, 0, 0, 90));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so the
    // rectangle is shrunk to keep it inside the swatch.
    painter.drawRect(swatch.adjusted(0, 0, -1, -1));
}

bool ColorButton::isPicking() const {
    return m_dialog != nullptr && m_dialog->isVisible();
}

void ColorButton::openPicker() {
    if (!m_dialog) {
        // The button is the parent and deletes the dialog; until then each click reuses it.
        m_dialog = new QColorDialog(this);
        m_dialog->setObjectName(QStringLiteral("colorDialog"));
        m_dialog->setWindowTitle(m_pickerTitle);
        // Our own picker, not a desktop portal's: only it reports colours while the user is
        // still choosing, and it leaves the settings window usable meanwhile.
        m_dialog->setOptions(QColorDialog::ShowAlphaChannel | QColorDialog::DontUseNativeDialog);
        m_dialog->setModal(false);
        connect(m_dialog, &QColorDialog::currentColorChanged, this, &ColorButton::previewColour);
        connect(m_dialog, &QColorDialog::colorSelected, this, &ColorButton::takePickedColour);
        connect(m_dialog, &QDialog::rejected, this, &ColorButton::cancelPick);
    }
    // A click while the picker is already open must not save again, or Cancel would return to a
    // previewed colour instead of the one from before.
    if (!m_dialog->isVisible())
        m_colorBeforePicker = m_color;
    {
        const QSignalBlocker quiet(m_dialog);
        m_dialog->setCurrentColor(m_color);
    }
    m_dialog->show();
    m_dialog->raise();
    m_dialog->activateWindow();
}

void ColorButton::previewColour(const QColor& colour) {
    if (!colour.isValid() || colour == m_color)
        return;
    m_color = colour;
    update();
    Q_EMIT colorPreviewed(colour);
}

void ColorButton::takePickedColour(const QColor& colour) {
    if (!colour.isValid())
        return;
    m_color = colour;
    update();
    // OK on the colour the well had before changes nothing.
    if (colour != m_colorBeforePicker)
        Q_EMIT colorPicked(colour);
}

// The old colour is back in place before the signal goes out, so a receiver that asks for color()
// gets the restored one.
void ColorButton::cancelPick() {
    m_color = m_colorBeforePicker;
    update();
    Q_EMIT colorPickCancelled();
}

} // namespace stamplet
