/*
 * Serves a menu to desktop panels over D-Bus in the dbusmenu form. The entries are copied in and
 * numbered into a flat table of ids, and the layout, property and event queries are answered from
 * that table. A change to the entries raises the revision and emits a signal, so that a panel
 * knows to ask again. Clicks travel the other way, from an id to its entry's action and then to
 * the handler. The table points into the copied entries, so the two must be rebuilt together.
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
    // "a_b" goes out as "a__b", which a panel shows as "a_b".
    return QString::fromStdString(title).replace(QLatin1Char('_'), QStringLiteral("__"));
}

} // namespace

DBusMenuExporter::DBusMenuExporter(QDBusConnection bus, QString objectPath, QObject* parent)
    : QObject(parent), bus_(std::move(bus)), objectPath_(std::move(objectPath)),
      adaptor_(new DBusMenuAdaptor(this)) {
    registerStatusNotifierTypes();
    // Numbering the still empty menu creates the root, so a panel that asks before the first
    // setEntries gets an empty layout, not an unknown id.
    numberItems();
}

DBusMenuExporter::~DBusMenuExporter() {
    // Unregisters only what exportMenu registered; the path could otherwise belong to another
    // object.
    if (exported_) {
        bus_.unregisterObject(objectPath_);
    }
}

// Can be called again: once registered it just returns true, and after a failure it tries anew.
bool DBusMenuExporter::exportMenu() {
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
    // The assignment above leaves the old entry pointers in items_ dangling, so the table is
    // rebuilt before the signal can prompt a query.
    numberItems();
    ++revision_;
    Q_EMIT layoutUpdated(revision_, rootId);
}

void DBusMenuExporter::numberItems() {
    items_.clear();
    // This reference stays in use while numberItem inserts more items, so items_ must be a
    // container whose references survive insertion.
    Item& root = items_[rootId];
    for (std::size_t index = 0; index < entries_.size(); ++index) {
        // Ids start at 1 because dbusmenu keeps 0 for the root.
        const int id = static_cast<int>(index) + 1;
        root.children.push_back(id);
        numberItem(id, entries_[index]);
    }
}

void DBusMenuExporter::numberItem(int id, const MenuEntry& entry) {
    Item& item = items_[id];
    item.entry = &entry;
    // Submenus are one level deep; deeper entries are not published.
    if (id >= submenuIdFactor)
        return;
    for (std::size_t index = 0; index < entry.children.size(); ++index) {
        // The third top-level entry has id 3, so its first child gets 3 * submenuIdFactor + 1. Ids
        // stay unique as long as a submenu has no more than submenuIdFactor children.
        const int childId = id * submenuIdFactor + static_cast<int>(index) + 1;
        item.children.push_back(childId);
        numberItem(childId, entry.children[index]);
    }
}

void DBusMenuExporter::setChecked(std::size_t index, bool checked) {
    // An unchanged mark leaves the revision alone, which aboutToShow relies on to report that
    // nothing is new.
    if (index >= entries_.size() || entries_[index].checked == checked) {
        return;
    }
    // Changed in place, so the pointers in items_ stay valid and no renumbering is needed.
    entries_[index].checked = checked;
    ++revision_;
    const int id = static_cast<int>(index) + 1;
    Q_EMIT itemsPropertiesUpdated(
        {DBusMenuItem{id, filtered(itemProperties(id), {QStringLiteral("toggle-state")})}}, {});
}

// A depth of -1 asks for every level, 0 for the item alone, 1 for its children, and so on.
DBusMenuLayoutItem DBusMenuExporter::layoutOf(int id, int depth,
                                              const QStringList& propertyNames) const {
    // The id must exist, since at() throws for an unknown one; layout checks the id it is given,
    // and the recursion follows only numbered children.
    DBusMenuLayoutItem item{id, filtered(itemProperties(id), propertyNames), {}};
    if (depth == 0) {
        return item;
    }
    for (const int child : items_.at(id).children) {
        // A negative depth is passed on unchanged and so never runs out. Depth 2 from the root
        // gives the entries at 1 and their submenu items at 0, where it stops.
        item.children.append(layoutOf(child, depth < 0 ? depth : depth - 1, propertyNames));
    }
    return item;
}

std::optional<DBusMenuLayoutItem> DBusMenuExporter::layout(int parentId, int recursionDepth,
                                                           const QStringList& propertyNames) const {
    if (!hasItem(parentId)) {
        return std::nullopt;
    }
    return layoutOf(parentId, recursionDepth, propertyNames);
}

DBusMenuItemList DBusMenuExporter::groupProperties(const QList<int>& ids,
                                                   const QStringList& propertyNames) const {
    DBusMenuItemList items;
    for (const int id : ids) {
        // Unknown ids are left out of the answer without failing the whole request.
        if (hasItem(id)) {
            items.append({id, filtered(itemProperties(id), propertyNames)});
        }
    }
    return items;
}

// Nothing means either an unknown id or a property the item lacks, such as toggle-state on an
// entry that is not checkable.
std::optional<QVariant> DBusMenuExporter::property(int id, const QString& name) const {
    if (!hasItem(id)) {
        return std::nullopt;
    }
    const QVariantMap properties = itemProperties(id);
    const auto found = properties.constFind(name);
    return found == properties.cend() ? std::nullopt : std::optional<QVariant>(*found);
}

bool DBusMenuExporter::hasItem(int id) const {
    return items_.contains(id);
}

// False means only that the id is unknown. Events that trigger nothing, such as hovering or a
// click on a separator, still count as handled.
bool DBusMenuExporter::handleEvent(int id, const QString& eventId) {
    if (!hasItem(id)) {
        return false;
    }
    const MenuEntry* entry = items_.at(id).entry;
    if (eventId != QLatin1String("clicked") || entry == nullptr || entry->separator ||
        !entry->enabled || !entry->children.empty() || entry->action == MenuAction::None) {
        return true;
    }
    // The command runs after the panel's call has been answered: it may open a window or
    // end the process, and the panel must not be left waiting for the reply.
    QMetaObject::invokeMethod(
        this,
        [this, chosen = entry->action] {
            if (handlers_.activated) {
                handlers_.activated(chosen);
            }
        },
        Qt::QueuedConnection);
    return true;
}

bool DBusMenuExporter::aboutToShow(int id) {
    // A submenu opening needs nothing fresh; only the whole menu's check marks can be stale.
    if (id != rootId) {
        return false;
    }
    // The handler may call setChecked or setEntries; a moved revision then tells the panel to
    // fetch the layout again.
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
    const Item& item = items_.at(id);
    // Only the root has no entry.
    if (item.entry == nullptr) {
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    }
    const MenuEntry& entry = *item.entry;
    QVariantMap properties{{QStringLiteral("enabled"), entry.enabled},
                           {QStringLiteral("visible"), true}};
    if (entry.separator) {
        properties.insert(QStringLiteral("type"), QStringLiteral("separator"));
        return properties;
    }
    properties.insert(QStringLiteral("label"), menuLabel(entry.title));
    if (!entry.children.empty()) {
        properties.insert(QStringLiteral("children-display"), QStringLiteral("submenu"));
    }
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
    for (const QString& name : names) {
        const auto found = properties.constFind(name);
        if (found != properties.cend()) {
            wanted.insert(name, *found);
        }
    }
    return wanted;
}

} // namespace stamplet
