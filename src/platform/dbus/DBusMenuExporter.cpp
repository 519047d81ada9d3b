/*
 * Keeps the menu's entries and answers what a panel asks about them, building an item's property
 * map afresh from its entry each time. setEntries and setChecked raise the revision with every
 * change and then emit a signal, which the adaptor relays to the bus. In the other direction,
 * handleEvent and aboutToShow carry the panel's actions to the handlers the owner set. None of
 * this can be reached over the bus until exportMenu has succeeded.
 */
#include "platform/dbus/DBusMenuExporter.h"

#include "platform/dbus/DBusMenuAdaptor.h"

#include <QDBusError>
#include <QMetaObject>
#include <utility>

namespace stamplet {

namespace {

// In dbusmenu labels an underscore marks the mnemonic; a literal one is written twice.
QString menuLabel(const std::string& title) {
    // A title such as "save_as" becomes "save__as" and is drawn with one underscore and no
    // mnemonic.
    return QString::fromStdString(title).replace(QLatin1Char('_'), QStringLiteral("__"));
}

} // namespace

// The adaptor is created here as a child of the exporter, so it already exists when exportMenu
// registers the object with ExportAdaptors. Being a child, it needs no delete.
DBusMenuExporter::DBusMenuExporter(QDBusConnection bus, QString objectPath, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), objectPath_(std::move(objectPath)),
      adaptor_(new DBusMenuAdaptor(this)) {
    registerStatusNotifierTypes();
}

DBusMenuExporter::~DBusMenuExporter() {
    // If registration failed, the path may belong to another object on this connection, and
    // unregistering it would take that object off the bus.
    if (exported_) {
        bus_.unregisterObject(objectPath_);
    }
}

bool DBusMenuExporter::exportMenu() {
    // Calling again after success changes nothing; after a failure it makes a new attempt.
    if (!exported_) {
        exported_ = bus_.registerObject(objectPath_, this, QDBusConnection::ExportAdaptors);
    }
    return exported_;
}

void DBusMenuExporter::setHandlers(Handlers handlers) {
    handlers_ = std::move(handlers);
}

void DBusMenuExporter::setEntries(const std::vector<MenuEntry>& entries) {
    entries_ = entries;
    ++revision_;
    // Ids are positions, so after a replacement the same id may stand for another entry. Naming
    // the root makes panels reread all of them.
    Q_EMIT layoutUpdated(revision_, rootId);
}

void DBusMenuExporter::setChecked(std::size_t index, bool checked) {
    // Leaving the revision alone when nothing changes also matters to aboutToShow, which takes a
    // raised revision as a sign that the panel must reread.
    if (index >= entries_.size() || entries_[index].checked == checked) {
        return;
    }
    entries_[index].checked = checked;
    ++revision_;
    const int id = idOf(index);
    // Only the check mark is sent: checking index 2 reports id 3 with toggle-state 1, and the
    // layout stays valid.
    Q_EMIT itemsPropertiesUpdated(
        {DBusMenuItem{id, filtered(itemProperties(id), {QStringLiteral("toggle-state")})}}, {});
}

std::optional<DBusMenuLayoutItem> DBusMenuExporter::layout(int parentId, int recursionDepth,
                                                           const QStringList& propertyNames) const {
    if (!hasItem(parentId)) {
        return std::nullopt;
    }
    DBusMenuLayoutItem parent{parentId, filtered(itemProperties(parentId), propertyNames), {}};
    // Entries have no submenus, so any depth other than 0 means "with the children".
    if (parentId == rootId && recursionDepth != 0) {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            const int id = idOf(i);
            parent.children.append({id, filtered(itemProperties(id), propertyNames), {}});
        }
    }
    return parent;
}

DBusMenuItemList DBusMenuExporter::groupProperties(const QList<int>& ids,
                                                   const QStringList& propertyNames) const {
    DBusMenuItemList items;
    for (const int id : ids) {
        if (hasItem(id)) {
            items.append({id, filtered(itemProperties(id), propertyNames)});
        }
    }
    return items;
}

std::optional<QVariant> DBusMenuExporter::property(int id, const QString& name) const {
    if (!hasItem(id)) {
        return std::nullopt;
    }
    const QVariantMap properties = itemProperties(id);
    const auto found = properties.constFind(name);
    return found == properties.cend() ? std::nullopt : std::optional<QVariant>(*found);
}

bool DBusMenuExporter::hasItem(int id) const {
    return id == rootId || entryIndex(id);
}

bool DBusMenuExporter::handleEvent(int id, const QString& eventId) {
    if (!hasItem(id)) {
        return false;
    }
    const std::optional<std::size_t> index = entryIndex(id);
    // The result tells only whether the id exists. An "opened" event, or a click on the root or a
    // separator, is accepted and has no further effect.
    if (eventId != QLatin1String("clicked") || !index || entries_[*index].separator) {
        return true;
    }
    // The command runs after the panel's call has been answered: it may open a window or
    // end the process, and the panel must not be left waiting for the reply.
    QMetaObject::invokeMethod(
        this,
        [this, chosen = *index] {
            // The handler is looked up when the queued call runs, so a replacement set in the
            // meantime is the one called. With the exporter as context object, Qt drops the call
            // if the exporter is destroyed first.
            if (handlers_.activated) {
                handlers_.activated(chosen);
            }
        },
        Qt::QueuedConnection);
    return true;
}

bool DBusMenuExporter::aboutToShow(int id) {
    if (id != rootId) {
        return false;
    }
    // The handler runs synchronously and may call setChecked or setEntries. If it takes the
    // revision from 7 to 9 the answer is true; if every mark was already right, it stays 7 and the
    // answer is false.
    const uint before = revision_;
    if (handlers_.aboutToShow) {
        handlers_.aboutToShow();
    }
    return revision_ != before;
}

void DBusMenuExporter::replyInvalidArgs(const QString& message) {
    // Qt keeps the call's context on the registered object, not on its adaptor.
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs, message);
    }
}

QVariantMap DBusMenuExporter::itemProperties(int id) const {
    if (id == rootId) {
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    }
    // The id must be the root or belong to an entry, since the optional is dereferenced unchecked.
    // Callers test hasItem first or derive the id from a valid index.
    const MenuEntry& entry = entries_[*entryIndex(id)];
    QVariantMap properties{{QStringLiteral("enabled"), true}, {QStringLiteral("visible"), true}};
    if (entry.separator) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    properties.insert(QStringLiteral("label"), menuLabel(entry.title));
    if (entry.checkable) {
        properties.insert(QStringLiteral("toggle-type"), QStringLiteral("checkmark"));
        properties.insert(QStringLiteral("toggle-state"), entry.checked ? 1 : 0);
    }
    return properties;
}

QVariantMap DBusMenuExporter::filtered(const QVariantMap& properties, const QStringList& names) {
    // An empty list asks for every property.
    if (names.isEmpty()) {
        return properties;
    }
    QVariantMap wanted;
    // A name the item does not have is skipped, so the result may be smaller than the request, or
    // empty.
    for (const QString& name : names) {
        const auto found = properties.constFind(name);
        if (found != properties.cend()) {
            wanted.insert(name, *found);
        }
    }
    return wanted;
}

std::optional<std::size_t> DBusMenuExporter::entryIndex(int id) const {
    // With three entries, ids 1 to 3 give indexes 0 to 2, while -1, 0 and 4 give nothing. The
    // first test must come before the cast, which would turn a negative id into a huge number.
    if (id <= rootId || static_cast<std::size_t>(id) > entries_.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(id - 1);
}

int DBusMenuExporter::idOf(std::size_t index) {
    return static_cast<int>(index) + 1;
}

} // namespace stamplet
