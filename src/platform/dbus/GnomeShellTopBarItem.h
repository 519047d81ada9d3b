#pragma once

#include "core/ports/StatusItem.h"

#include <QDBusConnection>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace stamplet {

// The tray item as Stamplet's own item in GNOME Shell's top bar, drawn by Stamplet's GNOME Shell
// extension, which serves the interface io.github.stamplet.TopBar1 on the shell's bus name (see
// docs/internals.md for the whole interface). The item attaches to the extension whenever the
// shell or the extension (re)appears, pushes what it shows (the label, the icon, the details and
// the menu entries with ids) and takes the clicks and the chosen entries from the extension's
// signals, which are addressed to it alone. It is attached, and so shown, only while the
// extension has taken it: isAttached() says so, and the handler set with setAttachedHandler()
// hears every change, and the first answer.
class GnomeShellTopBarItem : public QObject, public StatusItem {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.stamplet.TopBarItem1")
public:
    static constexpr const char* shellService = "org.gnome.Shell";
    static constexpr const char* topBarPath = "/io/github/stamplet/TopBar";
    static constexpr const char* topBarInterface = "io.github.stamplet.TopBar1";
    // Where the extension asks whether this program still answers.
    static constexpr const char* itemPath = "/io/github/stamplet/TopBarItem";

    explicit GnomeShellTopBarItem(QDBusConnection bus, QObject* parent = nullptr);
    ~GnomeShellTopBarItem() override;

    bool isAttached() const { return attached_; }
    void setAttachedHandler(std::function<void()> handler);

    void setState(const TrayState& state) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

    // What goes over the bus, for the tests: the state as SetState's a{sv}, the menu as
    // SetMenu's aa{sv} (ids counted depth first from 1, separators and submenus included).
    static QVariantMap stateMessage(const TrayState& state);
    static QList<QVariantMap> menuMessage(const std::vector<MenuEntry>& entries);
    // The entry that an id of menuMessage() names; none for an unknown id or a separator.
    static std::optional<MenuEntry> entryWithId(const std::vector<MenuEntry>& entries, int id);

public Q_SLOTS:
    // The extension's check that the program still answers; answered from the main loop.
    Q_SCRIPTABLE void Ping() {}

private Q_SLOTS:
    void onClicked(const QString& button);
    void onMenuOpened();
    void onMenuEntryChosen(int id);
    void onDetached(const QString& reason);
    void onReady();

private:
    void attach();
    void setAttached(bool attached, bool tellAnyway = false);
    void sendState();
    void sendMenu();
    void callTopBar(const QString& method, const QVariantList& arguments);

    QDBusConnection bus_;
    QDBusServiceWatcher* shellWatch_ = nullptr;
    bool objectRegistered_ = false;
    bool attached_ = false;
    bool attachPending_ = false;
    bool answered_ = false;
    // Another attempt is wanted once the pending one has been answered.
    bool attachAgain_ = false;
    std::function<void()> attachedHandler_;
    Handlers handlers_;
    TrayState state_;
    std::vector<MenuEntry> entries_;
};

} // namespace stamplet
