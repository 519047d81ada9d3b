#pragma once

#include "core/ports/TooltipPanel.h"

#include <QSize>
#include <memory>

class QLabel;
class QWidget;

namespace stamplet {

class Preferences;

// The floating pill that shows a recognised selection next to the pointer. One window, built
// once and kept hidden; every show restyles it from the stored preferences, sizes it to the
// text and places it beside the pointer inside the visible area of the screen under it.
//
// On X11 it is an override-redirect tooltip window: the window manager neither decorates,
// focuses nor moves it, and it shows on every desktop. It is transparent for input (an empty
// input shape), so clicks reach the window beneath. The rounded corners come from a shape
// mask, since translucency would need a compositor.
class HoverTooltipPanel : public TooltipPanel {
public:
    static constexpr int horizontalPadding = 10;
    static constexpr int verticalPadding = 4;
    static constexpr double cornerRadius = 4.0;

    // The preferences must outlive the panel.
    explicit HoverTooltipPanel(const Preferences& preferences);
    ~HoverTooltipPanel() override;

    HoverTooltipPanel(const HoverTooltipPanel&) = delete;
    HoverTooltipPanel& operator=(const HoverTooltipPanel&) = delete;

    void show(const std::string& text, ScreenPoint cursor) override;
    void hide() override;

    // For tests: the window itself.
    const QWidget& window() const { return *panel_; }

private:
    void restyle(const std::string& text);
    QSize fitToText();
    void shapeAsPill(QSize size);

    const Preferences& preferences_;
    std::unique_ptr<QWidget> panel_;
    QLabel* label_; // owned by panel_
    QSize shapedSize_;
};

} // namespace stamplet
