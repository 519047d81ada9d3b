#pragma once

#include "core/ports/StatusItem.h"
#include "platform/dbus/StatusNotifierTypes.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace stamplet {

class DBusMenuAdaptor;

// Publishes the status menu as com.canonical.dbusmenu, so that a panel can draw it in its own
// style. An entry of the top level has its index plus one for id, and the entries of its submenu
// the entry's id times 1000 plus their index plus one ("Copy as" is 1, its first form 1001); id
// 0 is the root that holds them all. So an entry keeps its id when a submenu fills or empties,
// and a click the panel sends just as the value changes still reaches the entry it was meant for.
class DBusMenuExporter : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(MenuAction)> activated;
        // The panel opens the menu: the receiver refreshes the check marks now, before the
        // AboutToShow call answers, so the panel draws the fresh state.
        std::function<void()> aboutToShow;
    };

    DBusMenuExporter(QDBusConnection bus, QString objectPath, QObject* parent = nullptr);
    ~DBusMenuExporter() override;

    // Puts the menu object on the bus; false when the path is already taken.
    bool exportMenu();
    QString objectPath() const { return objectPath_; }

    void setHandlers(Handlers handlers);
    void setEntries(const std::vector<MenuEntry>& entries);
    // The check mark of the entry at `index` of the top level.
    void setChecked(std::size_t index, bool checked);
    const std::vector<MenuEntry>& entries() const { return entries_; }

    // The answers of the D-Bus methods; an empty optional means "no such item".
    uint revision() const { return revision_; }
    std::optional<DBusMenuLayoutItem> layout(int parentId, int recursionDepth,
                                             const QStringList& propertyNames) const;
    DBusMenuItemList groupProperties(const QList<int>& ids, const QStringList& propertyNames) const;
    std::optional<QVariant> property(int id, const QString& name) const;
    bool hasItem(int id) const;
    // Takes an event the panel reports ("clicked", "opened", ...); false for an unknown id.
    bool handleEvent(int id, const QString& eventId);
    // Lets the owner refresh the menu before it is drawn; true when something changed, so
    // the panel must read the menu again.
    bool aboutToShow(int id);
    // Answers the D-Bus call being handled with an InvalidArgs error instead of a result.
    void replyInvalidArgs(const QString& message);

Q_SIGNALS:
    void layoutUpdated(uint revision, int parentId);
    void itemsPropertiesUpdated(const stamplet::DBusMenuItemList& updated,
                                const stamplet::DBusMenuItemKeysList& removed);

private:
    static constexpr int rootId = 0;
    static constexpr int submenuIdFactor = 1000;

    // One item of the menu as the panel sees it: the root, an entry or an entry of a submenu.
    struct Item {
        const MenuEntry* entry = nullptr; // none for the root
        std::vector<int> children;        // their ids
    };

    void numberItems();
    void numberItem(int id, const MenuEntry& entry);
    DBusMenuLayoutItem layoutOf(int id, int depth, const QStringList& propertyNames) const;
    QVariantMap itemProperties(int id) const;
    static QVariantMap filtered(const QVariantMap& properties, const QStringList& names);

    QDBusConnection bus_;
    QString objectPath_;
    bool exported_ = false;
    DBusMenuAdaptor* adaptor_;
    Handlers handlers_;
    std::vector<MenuEntry> entries_;
    std::map<int, Item> items_; // by id; built from entries_, which it points into
    uint revision_ = 1;
};

} // namespace stamplet
