#pragma once

#include "core/ports/StatusItem.h"
#include "platform/dbus/StatusNotifierTypes.h"
#include "platform/qt/PanelIcon.h"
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
class LabelledStatusNotifierItemAdaptor;
class StatusNotifierItemAdaptor;

// The tray item as a StatusNotifierItem of our own: unlike Qt's, it exports the title as the
// XAyatanaLabel text that GNOME's AppIndicator extension and MATE draw next to the icon, and
// its menu over com.canonical.dbusmenu, which the panel draws itself. It serves its properties,
// signals and clicks on the bus; StatusNotifierWatcherRegistration tells the panel about it.
class StatusNotifierItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    static constexpr const char* itemPath = "/StatusNotifierItem";
    // The same item without the text label, for panels that would draw the label instead of
    // the icon.
    static constexpr const char* unlabelledItemPath = "/StatusNotifierItemWithoutLabel";
    static constexpr const char* menuPath = "/MenuBar";

    explicit StatusNotifierItem(QDBusConnection bus, QObject* parent = nullptr);
    ~StatusNotifierItem() override;

    // Puts the item and its menu on the bus; false when the bus refuses either.
    bool publish();

    void setState(const TrayState& state) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

    // What the D-Bus interface shows and forwards.
    // The label as panels draw it: the title, with the confirmation padded to the width of the
    // value it confirms.
    QString label() const { return shownLabel_; }
    static QString labelGuide();
    // Computed when a host reads it, so the details are current.
    DBusToolTip toolTip() const;
    QString iconName() const;
    // The details as the tooltip's description: one per line, with <, > and & escaped, since
    // some hosts show the description as markup.
    static QString toolTipDescription(const std::vector<std::string>& lines);
    const DBusImageList& iconPixmaps() const { return iconPixmaps_; }
    QString iconThemePath() const { return iconThemePath_; }
    void activate();
    void secondaryActivate();
    void contextMenu(int x, int y);

private:
    void showLabelOf(const TrayState& state);
    void showIconOf(const TrayState& state);
    void deliverClick(ClickKind kind);
    void announceLabelChange();
    // Tells the hosts when the details read differently than last announced.
    void announceToolTipIfChanged();
    void sendPropertiesChanged(const QVariantMap& values);
    void announceIconChange();

    QDBusConnection bus_;
    bool objectRegistered_ = false;
    LabelledStatusNotifierItemAdaptor* adaptor_;
    QObject unlabelledFace_;
    StatusNotifierItemAdaptor* unlabelledAdaptor_;
    bool unlabelledRegistered_ = false;
    DBusMenuExporter* menuExporter_;
    Handlers handlers_;
    TrayState state_;
    QString label_; // the state's title
    QString announcedDescription_;
    QTimer toolTipRefreshTimer_;
    QString shownLabel_;
    PanelIconCue cue_ = PanelIconCue::None;
    QString iconThemePath_;
    DBusImageList iconPixmaps_;
    QtStatusMenu popupMenu_;
    std::optional<QPoint> menuPosition_;
};

} // namespace stamplet
