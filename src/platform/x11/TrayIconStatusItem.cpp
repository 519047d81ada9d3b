#include "platform/x11/TrayIconStatusItem.h"

#include "platform/x11/X11TrayColours.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>
#include <QPixmap>

namespace stamplet {

namespace {

// The tray embeds the icon a moment after it is shown, and may take longer while it starts.
constexpr int trayCheckIntervalMs = 500;
constexpr int trayChecks = 10;

} // namespace

TrayIconStatusItem::TrayIconStatusItem()
    : menu_([this](MenuAction action) {
          if (handlers_.menuActionChosen)
              handlers_.menuActionChosen(action);
      }),
      colour_(PanelIcon::colourFor(QGuiApplication::palette().color(QPalette::Window))) {
    updateIcon();
    refreshToolTip();
    toolTipRefreshTimer_.setInterval(toolTipRefreshInterval);
    connect(&toolTipRefreshTimer_, &QTimer::timeout, this, &TrayIconStatusItem::refreshToolTip);
    // No context menu is attached: every click reaches the controller first, which decides
    // between copying and opening the menu.
    connect(&trayIcon_, &QSystemTrayIcon::activated, this, &TrayIconStatusItem::onActivated);
    trayIcon_.show();
    trayChecksLeft_ = trayChecks;
    trayCheck_.setInterval(trayCheckIntervalMs);
    connect(&trayCheck_, &QTimer::timeout, this, &TrayIconStatusItem::matchTheTray);
    trayCheck_.start();
}

TrayIconStatusItem::~TrayIconStatusItem() = default;

void TrayIconStatusItem::setState(const TrayState& state) {
    state_ = state;
    if (state_.details)
        toolTipRefreshTimer_.start();
    else
        toolTipRefreshTimer_.stop();
    refreshToolTip();
    const PanelIconCue cue = PanelIcon::cueFor(state_);
    if (cue != cue_) {
        cue_ = cue;
        updateIcon();
    }
}

void TrayIconStatusItem::refreshToolTip() {
    // A tooltip needs no space before the title; with no title it names the program.
    const QString title = QString::fromStdString(state_.title()).trimmed();
    QString text = title.isEmpty() ? QStringLiteral("Stamplet") : title;
    if (state_.details) {
        for (const std::string& line : state_.details())
            text += u'\n' + QString::fromStdString(line);
    }
    // Setting the same text again would make Qt redo the tooltip for nothing.
    if (text != trayIcon_.toolTip())
        trayIcon_.setToolTip(text);
}

// The colour the tray asks for wins; otherwise the icon stands out on the background that shows
// around it. That is looked at for a few seconds, since the icon shows the tray's background
// only once the tray has embedded it.
void TrayIconStatusItem::matchTheTray() {
    std::optional<QColor> colour = X11TrayColours::requestedForeground();
    if (colour || --trayChecksLeft_ <= 0) {
        trayCheck_.stop();
    }
    if (!colour) {
        if (const auto background = X11TrayColours::backgroundAround(trayIcon_.geometry())) {
            colour = PanelIcon::colourFor(*background);
        }
    }
    if (colour && *colour != colour_) {
        colour_ = *colour;
        icons_ = {};
        updateIcon();
    }
}

void TrayIconStatusItem::updateIcon() {
    QIcon& icon = icons_[static_cast<std::size_t>(cue_)];
    if (icon.isNull()) {
        for (const int size : {16, 22, 24, 32, 48, 64}) {
            const QImage image = PanelIcon::render(cue_, colour_, size);
            if (!image.isNull()) {
                icon.addPixmap(QPixmap::fromImage(image));
            }
        }
    }
    trayIcon_.setIcon(icon);
}

void TrayIconStatusItem::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
}

void TrayIconStatusItem::setMenu(const std::vector<MenuEntry>& entries) {
    menu_.setEntries(entries);
}

void TrayIconStatusItem::setMenuEntryChecked(std::size_t index, bool checked) {
    menu_.setChecked(index, checked);
}

void TrayIconStatusItem::popUpMenu() {
    // Opened where the user clicked, like any context menu; Qt keeps it on screen.
    menu_.popup(QCursor::pos());
    menu_.menu().activateWindow();
}

void TrayIconStatusItem::onActivated(QSystemTrayIcon::ActivationReason reason) {
    if (!handlers_.clicked)
        return;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        handlers_.clicked(ClickKind::Left);
        break;
    case QSystemTrayIcon::Context:
        handlers_.clicked(ClickKind::Right);
        break;
    case QSystemTrayIcon::MiddleClick:
        handlers_.clicked(ClickKind::Other);
        break;
    case QSystemTrayIcon::Unknown:
        break;
    }
}

} // namespace stamplet
