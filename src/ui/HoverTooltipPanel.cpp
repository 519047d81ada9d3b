/*
 * Each show() runs the same chain on one reused window: restyle sets colours, font and text,
 * fitToText measures the result, TooltipPlacement turns that size and the pointer position into a
 * corner, and shapeAsPill cuts the window's outline. The order matters, because each step uses
 * what the one before it set or returned. hide() keeps the window and its mask for the next
 * show().
 */
#include "ui/HoverTooltipPanel.h"

#include "core/TooltipPlacement.h"
#include "ui/TooltipStyle.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <optional>
#include <vector>

namespace stamplet {

namespace {

TooltipPlacement::Rect rectOf(const QRect& rect) {
    return {static_cast<double>(rect.x()), static_cast<double>(rect.y()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

TooltipPlacement::Screen describe(const QScreen& screen) {
    return {rectOf(screen.geometry()), rectOf(screen.availableGeometry())};
}

} // namespace

HoverTooltipPanel::HoverTooltipPanel(const Preferences& preferences)
    : preferences_(preferences),
      panel_(std::make_unique<QWidget>(
          nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                       Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus)),
      label_(new QLabel(panel_.get())) {
    // Showing the window must not take activation away from the application the user is working
    // in.
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    panel_->setAttribute(Qt::WA_X11DoNotAcceptFocus);
    panel_->setFocusPolicy(Qt::NoFocus);
    panel_->setAutoFillBackground(true);
    panel_->setObjectName(QStringLiteral("stampletTooltip"));
    panel_->resize(140, 24);

    label_->setAlignment(Qt::AlignCenter);
    // Plain text is forced because QLabel's automatic detection would render text that looks like
    // HTML as markup.
    label_->setTextFormat(Qt::PlainText);
    label_->setContentsMargins(0, 0, 0, 0);
    label_->setMargin(0);
    label_->setIndent(0);
    label_->setWordWrap(false);
    label_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

HoverTooltipPanel::~HoverTooltipPanel() = default;

void HoverTooltipPanel::show(const std::string& text, ScreenPoint cursor) {
    restyle(text);
    const QSize size = fitToText();

    std::vector<TooltipPlacement::Screen> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens.push_back(describe(*screen));
    // Stays empty when Qt reports no primary screen, so place() has to be given it as an optional.
    std::optional<TooltipPlacement::Screen> primary;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        primary = describe(*screen);
    const ScreenPoint topLeft = TooltipPlacement::place(
        screens, primary, cursor,
        {static_cast<double>(size.width()), static_cast<double>(size.height())});

    // Rounded to the nearest pixel, as a bare cast would cut towards zero: -10.6 becomes -11 here,
    // not -10.
    const QPoint at(static_cast<int>(std::lround(topLeft.x)),
                    static_cast<int>(std::lround(topLeft.y)));
    // Position, size and mask are set before the window is shown, so it does not first appear in
    // its old place or shape.
    panel_->setGeometry(QRect(at, size));
    shapeAsPill(size);
    panel_->show();
    panel_->raise();
    // repaint() draws at once, where update() would wait for the event loop.
    panel_->repaint();
}

void HoverTooltipPanel::hide() {
    if (panel_->isVisible())
        panel_->hide();
}

void HoverTooltipPanel::restyle(const std::string& text) {
    // Without a compositor a window cannot be translucent, so the colour is painted opaque;
    // the corners are cut by the mask instead.
    QColor background = TooltipStyle::background(preferences_);
    background.setAlpha(255);
    QPalette palette = panel_->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, TooltipStyle::foreground(preferences_));
    panel_->setPalette(palette);
    label_->setPalette(palette);
    label_->setFont(TooltipStyle::font(preferences_));

    const QString shown = QString::fromStdString(text);
    label_->setText(shown);
    // The title names the window for window lists and for tests reading it back.
    panel_->setWindowTitle(shown);
}

QSize HoverTooltipPanel::fitToText() {
    // The size hint depends on the label's text and font, so restyle must have run first.
    label_->adjustSize();
    const QSize fitted = label_->sizeHint();
    label_->setGeometry(horizontalPadding, verticalPadding, fitted.width(), fitted.height());
    // Padding counts on both sides: a 100 by 16 label sits at (10, 4) in a 120 by 24 window.
    return {fitted.width() + 2 * horizontalPadding, fitted.height() + 2 * verticalPadding};
}

void HoverTooltipPanel::shapeAsPill(QSize size) {
    // The mask depends on the size alone, so a new text of equal size reuses it. shapedSize_
    // starts as an invalid QSize, which lets the first call through.
    if (size == shapedSize_)
        return;
    shapedSize_ = size;
    QBitmap mask(size);
    mask.fill(Qt::color0);
    QPainter painter(&mask);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::color1);
    painter.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), cornerRadius, cornerRadius);
    // Painting has to be finished before the bitmap is handed on as the mask.
    painter.end();
    panel_->setMask(mask);
}

} // namespace stamplet
