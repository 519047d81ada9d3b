/*
 * Passes property reads and clicks from the bus to the StatusNotifierItem, holding no state
 * besides the pointer to it.
 */
#include "platform/dbus/StatusNotifierItemAdaptor.h"

#include "platform/dbus/StatusNotifierItem.h"

namespace stamplet {

// The face becomes the QObject parent: it owns the adaptor, and registering it on the bus is what
// exports the adaptor. The item may be a different object.
StatusNotifierItemAdaptor::StatusNotifierItemAdaptor(StatusNotifierItem* item, QObject* face)
    : QDBusAbstractAdaptor(face), item_(item) {}

QDBusObjectPath StatusNotifierItemAdaptor::menu() const {
    return QDBusObjectPath(QString::fromLatin1(StatusNotifierItem::menuPath));
}

QString StatusNotifierItemAdaptor::iconName() const {
    return item_->iconName();
}

QString StatusNotifierItemAdaptor::iconThemePath() const {
    return item_->iconThemePath();
}

DBusImageList StatusNotifierItemAdaptor::iconPixmap() const {
    return item_->iconPixmaps();
}

DBusToolTip StatusNotifierItemAdaptor::toolTip() const {
    return item_->toolTip();
}

// Returns before the click is handled, since the item queues it; the position is stored at once
// for a later popUpMenu().
void StatusNotifierItemAdaptor::ContextMenu(int x, int y) {
    item_->contextMenu(x, y);
}

void StatusNotifierItemAdaptor::Activate(int /*x*/, int /*y*/) {
    item_->activate();
}

void StatusNotifierItemAdaptor::SecondaryActivate(int /*x*/, int /*y*/) {
    item_->secondaryActivate();
}

void StatusNotifierItemAdaptor::XAyatanaSecondaryActivate(uint /*timestamp*/) {
    item_->secondaryActivate();
}

// Scrolling over the item has no meaning for a clock.
void StatusNotifierItemAdaptor::Scroll(int /*delta*/, const QString& /*orientation*/) {}

} // namespace stamplet
