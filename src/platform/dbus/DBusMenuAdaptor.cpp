/*
 * Translates menu calls arriving from the bus into calls on the exporter, and passes the
 * exporter's signals on as D-Bus signals. The adaptor holds no menu state, so ids, properties and
 * the revision are read from the exporter at each call. Calls about a single item answer an
 * unknown id with an error reply, while the group calls skip or collect such ids and carry on with
 * the rest.
 */
#include "platform/dbus/DBusMenuAdaptor.h"

#include "platform/dbus/DBusMenuExporter.h"

#include <QGuiApplication>

namespace stamplet {

DBusMenuAdaptor::DBusMenuAdaptor(DBusMenuExporter* exporter)
    : QDBusAbstractAdaptor(exporter), exporter_(exporter) {
    // Signals of an adaptor go out on the bus once its parent is registered, so this
    // signal-to-signal relay is what makes menu changes visible to panels.
    connect(exporter, &DBusMenuExporter::layoutUpdated, this, &DBusMenuAdaptor::LayoutUpdated);
    connect(exporter, &DBusMenuExporter::itemsPropertiesUpdated, this,
            &DBusMenuAdaptor::ItemsPropertiesUpdated);
}

QString DBusMenuAdaptor::textDirection() const {
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? QStringLiteral("rtl")
                                                                 : QStringLiteral("ltr");
}

uint DBusMenuAdaptor::GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                                DBusMenuLayoutItem& layout) {
    const std::optional<DBusMenuLayoutItem> found =
        exporter_->layout(parentId, recursionDepth, propertyNames);
    if (!found) {
        // The error is the reply: sendErrorReply turns off Qt's automatic one, so the 0 and the
        // untouched layout do not reach the panel.
        replyNoSuchItem(parentId);
        return 0;
    }
    layout = *found;
    return exporter_->revision();
}

DBusMenuItemList DBusMenuAdaptor::GetGroupProperties(const QList<int>& ids,
                                                     const QStringList& propertyNames) {
    return exporter_->groupProperties(ids, propertyNames);
}

QDBusVariant DBusMenuAdaptor::GetProperty(int id, const QString& name) {
    if (!exporter_->hasItem(id)) {
        replyNoSuchItem(id);
        return {};
    }
    // A known id can still lack a property, as a separator has no label, hence the second check
    // with its own message.
    const std::optional<QVariant> value = exporter_->property(id, name);
    if (!value) {
        exporter_->replyInvalidArgs(QStringLiteral("Item %1 has no property %2").arg(id).arg(name));
        return {};
    }
    return QDBusVariant(*value);
}

void DBusMenuAdaptor::Event(int id, const QString& eventId, const QDBusVariant& /*data*/,
                            uint /*timestamp*/) {
    if (!exporter_->handleEvent(id, eventId)) {
        replyNoSuchItem(id);
    }
}

// With three entries, events for ids 1 and 9 deliver the first and return [9], while events for 8
// and 9 alone end in an error.
QList<int> DBusMenuAdaptor::EventGroup(const DBusMenuEventList& events) {
    QList<int> idErrors;
    for (const DBusMenuEvent& event : events) {
        if (!exporter_->handleEvent(event.id, event.eventId)) {
            idErrors.append(event.id);
        }
    }
    // The group fails as a whole only when none of its events could be delivered.
    if (!events.isEmpty() && idErrors.size() == events.size()) {
        exporter_->replyInvalidArgs(QStringLiteral("No such menu items"));
    }
    return idErrors;
}

bool DBusMenuAdaptor::AboutToShow(int id) {
    if (!exporter_->hasItem(id)) {
        replyNoSuchItem(id);
        return false;
    }
    return exporter_->aboutToShow(id);
}

// An unknown id goes to idErrors, a changed menu to the result, and a known but unchanged item to
// neither. Unlike EventGroup, this does not fail when all ids are unknown.
QList<int> DBusMenuAdaptor::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    QList<int> updatesNeeded;
    for (const int id : ids) {
        if (!exporter_->hasItem(id)) {
            idErrors.append(id);
        } else if (exporter_->aboutToShow(id)) {
            updatesNeeded.append(id);
        }
    }
    return updatesNeeded;
}

void DBusMenuAdaptor::replyNoSuchItem(int id) {
    exporter_->replyInvalidArgs(QStringLiteral("No menu item with id %1").arg(id));
}

} // namespace stamplet
