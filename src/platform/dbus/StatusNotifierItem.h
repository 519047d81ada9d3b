#pragma once

#include "core/ports/StatusItem.h"
#include "platform/dbus/StatusNotifierTypes.h"
#include "platform/qt/QtStatusMenu.h"

#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QTimer>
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
    void setToolTipDetails(ToolTipDetails details) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

    // What the D-Bus interface shows and forwards.
    QString label() const { return label_; }
    static QString labelGuide();
    // Computed when a host reads it, so the details are current.
    DBusToolTip toolTip() const;
    // The details as the tooltip's description: one per line, with <, > and & escaped, since
    // some hosts show the description as markup.
    static QString toolTipDescription(const std::vector<std::string>& lines);
    const DBusImageList& iconPixmaps() const { return iconPixmaps_; }
    void activate();
    void secondaryActivate();
    void contextMenu(int x, int y);

Q_SIGNALS:
    void registrationFailed();

private:
    void deliverClick(ClickKind kind);
    void announceLabelChange();
    // Tells the hosts when the details read differently than last announced.
    void announceToolTipIfChanged();
    void sendPropertiesChanged(const QVariantMap& values);

    QDBusConnection bus_;
    QString serviceName_;
    bool objectRegistered_ = false;
    bool serviceRegistered_ = false;
    StatusNotifierItemAdaptor* adaptor_;
    DBusMenuExporter* menuExporter_;
    Handlers handlers_;
    QString label_;
    ToolTipDetails toolTipDetails_;
    QString announcedDescription_;
    QTimer toolTipRefreshTimer_;
    DBusImageList iconPixmaps_;
    QtStatusMenu popupMenu_;
    std::optional<QPoint> menuPosition_;
};

} // namespace stamplet
