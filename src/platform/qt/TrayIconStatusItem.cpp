/*
 * Shows a tray icon, its tooltip and a menu that opens only on request. A click goes from the tray
 * icon through onActivated to the clicked handler, and popUpMenu opens the menu; a chosen entry
 * returns through menuActionChosen. Handlers are looked up when an event arrives, so setHandlers
 * and setMenu may come in either order, and events without a handler are dropped.
 */
#include "platform/qt/TrayIconStatusItem.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QMenu>
#include <QPalette>

namespace stamplet {

TrayIconStatusItem::TrayIconStatusItem() : menu_(std::make_unique<QMenu>()) {
    trayIcon_.setIcon(clockIcon());
    trayIcon_.setToolTip(QStringLiteral("Stamplet"));
    // No context menu is attached: every click reaches the controller first, which decides
    // between copying and opening the menu.
    connect(&trayIcon_, &QSystemTrayIcon::activated, this, &TrayIconStatusItem::onActivated);
    // Shown last, so the icon is set and the click connection exists before the item appears.
    trayIcon_.show();
}

TrayIconStatusItem::~TrayIconStatusItem() = default;

QIcon TrayIconStatusItem::clockIcon() {
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // Lightness runs from 0 to 255: a window colour of 32 counts as dark and 240 as light.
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
    menu_->clear();
    actions_.clear();
    for (const auto& entry : entries) {
        if (entry.separator) {
            actions_.push_back(menu_->addSeparator());
            continue;
        }
        QAction* action = menu_->addAction(QString::fromStdString(entry.title));
        action->setCheckable(entry.checkable);
        action->setChecked(entry.checked);
        const MenuAction menuAction = entry.action;
        connect(action, &QAction::triggered, this, [this, menuAction] {
            if (handlers_.menuActionChosen)
                handlers_.menuActionChosen(menuAction);
        });
        actions_.push_back(action);
    }
}

void TrayIconStatusItem::setMenuEntryChecked(std::size_t index, bool checked) {
    // Separators hold a slot too: in entry, separator, entry the last one is index 2.
    if (index < actions_.size())
        actions_[index]->setChecked(checked);
}

void TrayIconStatusItem::popUpMenu() {
    // Opened where the user clicked, like any context menu; Qt keeps it on screen.
    menu_->popup(QCursor::pos());
    // Must follow popup, since only a visible window can be activated.
    menu_->activateWindow();
}

void TrayIconStatusItem::onActivated(QSystemTrayIcon::ActivationReason reason) {
    if (!handlers_.clicked)
        return;
    switch (reason) {
    case QSystemTrayIcon::Trigger:
    // The second press of a fast pair arrives as DoubleClick and counts as another left click.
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
