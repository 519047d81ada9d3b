#pragma once

#include "core/StatusItemHostChoice.h"
#include "core/ports/Scheduler.h"
#include "core/ports/StatusItem.h"

#include <QDBusConnection>
#include <QObject>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace stamplet {

class GnomeShellTopBarItem;
class StatusNotifierItem;
class StatusNotifierWatcherRegistration;

// The tray item that fits the running desktop, one at a time: Stamplet's own item in GNOME
// Shell's top bar while Stamplet's extension takes it, else a StatusNotifierItem while a watcher
// owns org.kde.StatusNotifierWatcher, else the XEmbed tray icon (StatusItemHostChoice decides).
// Unlike Qt, which decides once at start, it follows the hosts: a panel that restarts gets the
// item registered again, and hosts that appear or go away later move the item between the
// realisations, with its state, handlers, menu and check marks.
class AdaptiveStatusItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    using TrayIconFactory = std::function<std::unique_ptr<StatusItem>()>;

    struct Buses {
        // Watches the hosts and serves the top-bar item.
        QDBusConnection watch;
        // A connection of its own for each StatusNotifierItem: closing it is how a watcher
        // learns that the item is gone, when the item moves to the top bar.
        std::function<QDBusConnection()> connectItem;
    };

    // A restarting panel or shell drops its host for a moment; the item waits this long before
    // it falls back to the XEmbed tray.
    static constexpr std::chrono::milliseconds defaultFallbackDelay{3000};

    // Uses the session bus; without one the item is the XEmbed tray icon for good.
    AdaptiveStatusItem(Scheduler& scheduler, TrayIconFactory makeTrayIcon,
                       QObject* parent = nullptr);
    AdaptiveStatusItem(Buses buses, Scheduler& scheduler, TrayIconFactory makeTrayIcon,
                       std::chrono::milliseconds fallbackDelay, QObject* parent = nullptr);
    ~AdaptiveStatusItem() override;

    StatusItemHost host() const { return realised_; }
    bool usesStatusNotifier() const { return statusNotifier_ != nullptr; }
    bool usesTopBar() const { return realised_ == StatusItemHost::TopBarExtension; }
    // Whether something shows the item now: the top bar or a watcher, or an XEmbed tray for the
    // tray icon.
    bool isShown() const;
    // Called whenever the host or the hosts that are there may have changed.
    void setHostHandler(std::function<void()> handler);

    // Whether a panel's watcher owns org.kde.StatusNotifierWatcher on the bus.
    static bool statusNotifierWatcherIsRunning(const QDBusConnection& bus);

    void setState(const TrayState& state) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

private Q_SLOTS:
    // The session bus is gone (the daemon ended): no panel can reach the D-Bus items any more.
    void onBusLost();

private:
    // Counts the calls into the current realisation that are still on the stack; it must not
    // be destroyed under them (a menu or a dialog may run a nested event loop).
    class CallGuard {
    public:
        explicit CallGuard(AdaptiveStatusItem& owner);
        ~CallGuard();
        CallGuard(const CallGuard&) = delete;
        CallGuard& operator=(const CallGuard&) = delete;

    private:
        AdaptiveStatusItem& owner_;
    };

    bool watcherIsRunning() const;
    void watchTheWatcher();
    void requestSwitch(StatusItemHost target);
    void performPendingSwitch();
    void useTopBar();
    void useStatusNotifier();
    void useTrayIcon();
    void dropStatusNotifier();
    void adopt(StatusItem& item);
    void hostsChanged();
    StatusItem* current() const;
    Handlers forwardingHandlers();

    Buses buses_;
    TrayIconFactory makeTrayIcon_;
    QDBusServiceWatcher* serviceWatcher_ = nullptr;
    std::unique_ptr<GnomeShellTopBarItem> topBar_;
    std::unique_ptr<StatusItemHostChoice> choice_;
    // The realisation in use: the top bar item, or one of these two.
    StatusItemHost realised_ = StatusItemHost::TrayIcon;
    std::unique_ptr<StatusItem> fallback_;
    StatusNotifierItem* statusNotifier_ = nullptr; // fallback_, when it is the D-Bus item
    QDBusConnection statusNotifierBus_{QString()};
    // Keeps the panel showing statusNotifier_, for as long as it is the current realisation.
    std::unique_ptr<StatusNotifierWatcherRegistration> registration_;
    std::optional<StatusItemHost> pendingSwitch_;
    int callsInProgress_ = 0;
    bool busLost_ = false;
    std::function<void()> hostHandler_;

    // What the owner set, to give to the next realisation.
    TrayState state_;
    Handlers handlers_;
    std::vector<MenuEntry> entries_;
};

} // namespace stamplet
