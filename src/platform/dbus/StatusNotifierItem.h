#pragma once

#include "core/ports/StatusItem.h"
#include "platform/dbus/StatusNotifierTypes.h"
#include "platform/qt/QtStatusMenu.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QPoint>
#include <QString>
#include <memory>
#include <optional>

namespace stamplet {

class DBusMenuExporter;
class StatusNotifierItemAdaptor;

// The tray item as a StatusNotifierItem of our own: unlike Qt's, it exports the title as the
// XAyatanaLabel text that GNOME's AppIndicator extension and MATE draw next to the icon, and
// its menu over com.canonical.dbusmenu, which the panel draws itself.
class StatusNotifierItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    static constexpr const char* watcherService = "org.kde.StatusNotifierWatcher";
    static constexpr const char* itemPath = "/StatusNotifierItem";
    static constexpr const char* menuPath = "/MenuBar";

    explicit StatusNotifierItem(QDBusConnection bus, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Takes a bus name of the item's own and puts the item and its menu on the bus; false when
    // the bus refuses either.
    bool publish();
    // Asks the watcher to show the item, again after the watcher restarted.
    // registrationFailed() reports a refusal.
    void registerWithWatcher();

    void setTitle(const std::string& title) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

    // What the D-Bus interface shows and forwards.
    QString label() const { return label_; }
    static QString labelGuide();
    DBusToolTip toolTip() const;
    const DBusImageList& iconPixmaps() const { return iconPixmaps_; }
    void activate();
    void secondaryActivate();
    void contextMenu(int x, int y);

Q_SIGNALS:
    void registrationFailed();

private:
    void deliverClick(ClickKind kind);
    void announceLabelChange();

    QDBusConnection bus_;
    QString serviceName_;
    bool objectRegistered_ = false;
    bool serviceRegistered_ = false;
    StatusNotifierItemAdaptor* adaptor_;
    DBusMenuExporter* menuExporter_;
    Handlers handlers_;
    QString label_;
    DBusImageList iconPixmaps_;
    QtStatusMenu popupMenu_;
    std::optional<QPoint> menuPosition_;
};

} // namespace stamplet
