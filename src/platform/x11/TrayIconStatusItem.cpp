#include "platform/x11/TrayIconStatusItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>

namespace stamplet {

TrayIconStatusItem::TrayIconStatusItem()
    : menu_([this](MenuAction action) {
          if (handlers_.menuActionChosen)
              handlers_.menuActionChosen(action);
      }) {
    trayIcon_.setIcon(clockIcon());
    trayIcon_.setToolTip(QStringLiteral("Stamplet"));
    // No context menu is attached: every click reaches the controller first, which decides
    // between copying and opening the menu.
    connect(&trayIcon_, &QSystemTrayIcon::activated, this, &TrayIconStatusItem::onActivated);
    trayIcon_.show();
}

TrayIconStatusItem::~TrayIconStatusItem() = default;

QIcon TrayIconStatusItem::clockIcon() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    const bool darkPanel = window.lightness() < 128;
    return QIcon(darkPanel ? QStringLiteral(":/stamplet/stamplet.svg")
                           : QStringLiteral(":/stamplet/stamplet-dark.svg"));
}

void TrayIconStatusItem::setTitle(const std::string& title) {
    // A tooltip needs no leading space; with no title the tooltip names the program.
    QString text = QString::fromStdString(title).trimmed();
    trayIcon_.setToolTip(text.isEmpty() ? QStringLiteral("Stamplet") : text);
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
