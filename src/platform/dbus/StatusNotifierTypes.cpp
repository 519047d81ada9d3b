/*
 * Teaches Qt D-Bus to write and read the structures used by the tray item and its menu. Each pair
 * of operators handles the fields in the same order, and that order is the wire format, so a field
 * moved in one operator must move in the other and in what the peer expects.
 * registerStatusNotifierTypes() makes the operators known to Qt and has to run before a value of
 * these types is sent or received; the StatusNotifierItem constructor calls it.
 */
#include "platform/dbus/StatusNotifierTypes.h"

#include <QDBusMetaType>
#include <mutex>

namespace stamplet {

// Width, height and pixels form the (iiay) that the introspection data announces for each pixmap.
QDBusArgument& operator<<(QDBusArgument& argument, const DBusImage& image) {
    argument.beginStructure();
    argument << image.width << image.height << image.pixels;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusImage& image) {
    argument.beginStructure();
    argument >> image.width >> image.height >> image.pixels;
    argument.endStructure();
    return argument;
}

// The icon list nests inside the structure through the DBusImage operator, giving (sa(iiay)ss).
QDBusArgument& operator<<(QDBusArgument& argument, const DBusToolTip& toolTip) {
    argument.beginStructure();
    argument << toolTip.iconName << toolTip.iconPixmaps << toolTip.title << toolTip.description;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusToolTip& toolTip) {
    argument.beginStructure();
    argument >> toolTip.iconName >> toolTip.iconPixmaps >> toolTip.title >> toolTip.description;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    // A D-Bus signature cannot contain itself, so children travel as variants. Naming the element
    // type gives the array its signature even when an item has no children.
    argument.beginArray(QMetaType::fromType<QDBusVariant>());
    for (const DBusMenuLayoutItem& child : item.children) {
        // Marshalling the variant enters this operator again for the child. A root with two plain
        // entries thus writes two variants, each holding a structure whose own array is empty,
        // which ends the recursion.
        argument << QDBusVariant(QVariant::fromValue(child));
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuLayoutItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    // The caller may pass an item that was used before; its old children must not mix with those
    // read now.
    item.children.clear();
    argument.beginArray();
    while (!argument.atEnd()) {
        QDBusVariant wrapped;
        argument >> wrapped;
        // Qt hands over a structure inside a variant as an unread QDBusArgument, so the child is
        // read from that inner argument, not from the outer one.
        const QDBusArgument inner = wrapped.variant().value<QDBusArgument>();
        DBusMenuLayoutItem child;
        inner >> child;
        item.children.append(child);
    }
    argument.endArray();
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItem& item) {
    argument.beginStructure();
    argument << item.id << item.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItem& item) {
    argument.beginStructure();
    argument >> item.id >> item.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuItemKeys& keys) {
    argument.beginStructure();
    argument << keys.id << keys.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuItemKeys& keys) {
    argument.beginStructure();
    argument >> keys.id >> keys.properties;
    argument.endStructure();
    return argument;
}

QDBusArgument& operator<<(QDBusArgument& argument, const DBusMenuEvent& event) {
    argument.beginStructure();
    argument << event.id << event.eventId << event.data << event.timestamp;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, DBusMenuEvent& event) {
    argument.beginStructure();
    argument >> event.id >> event.eventId >> event.data >> event.timestamp;
    argument.endStructure();
    return argument;
}

void registerStatusNotifierTypes() {
    static std::once_flag once;
    // Later calls do nothing, and a call from another thread waits until the first has finished.
    std::call_once(once, [] {
        qDBusRegisterMetaType<DBusImage>();
        // A list is a type of its own to Qt, so registering its element does not cover it.
        qDBusRegisterMetaType<DBusImageList>();
        qDBusRegisterMetaType<DBusToolTip>();
        qDBusRegisterMetaType<DBusMenuLayoutItem>();
        qDBusRegisterMetaType<DBusMenuItem>();
        qDBusRegisterMetaType<DBusMenuItemList>();
        qDBusRegisterMetaType<DBusMenuItemKeys>();
        qDBusRegisterMetaType<DBusMenuItemKeysList>();
        qDBusRegisterMetaType<DBusMenuEvent>();
        qDBusRegisterMetaType<DBusMenuEventList>();
        // Signals and properties name the lists by their aliases; Qt D-Bus looks them up by
        // name when it relays a signal.
        qRegisterMetaType<DBusImageList>("stamplet::DBusImageList");
        qRegisterMetaType<DBusMenuItemList>("stamplet::DBusMenuItemList");
        qRegisterMetaType<DBusMenuItemKeysList>("stamplet::DBusMenuItemKeysList");
        qRegisterMetaType<DBusMenuEventList>("stamplet::DBusMenuEventList");
    });
}

} // namespace stamplet
