#pragma once

#include "core/ports/StatusItem.h"

#include <QDBusConnection>
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDBusServiceWatcher;

namespace stamplet {

class StatusNotifierItem;
class StatusNotifierWatcherRegistration;

// The tray item that fits the running panel: a StatusNotifierItem while a watcher owns
// org.kde.StatusNotifierWatcher, otherwise the XEmbed tray icon. Unlike Qt, which decides once
// at start, it follows the watcher: a panel that restarts gets the item registered again, and
// one that appears or goes away later moves the item between the two realisations, with its
// state, handlers, menu and check marks.
class AdaptiveStatusItem : public QObject, public StatusItem {
    Q_OBJECT
public:
    using TrayIconFactory = std::function<std::unique_ptr<StatusItem>()>;

    // A restarting panel drops the watcher for a moment; the item waits this long before it
    // falls back to the XEmbed tray.
    static constexpr std::chrono::milliseconds defaultFallbackDelay{3000};

    // Uses the session bus; without one the item is the XEmbed tray icon for good.
    explicit AdaptiveStatusItem(TrayIconFactory makeTrayIcon, QObject* parent = nullptr);
    AdaptiveStatusItem(QDBusConnection bus, TrayIconFactory makeTrayIcon,
                       std::chrono::milliseconds fallbackDelay, QObject* parent = nullptr);
    ~AdaptiveStatusItem() override;

    bool usesStatusNotifier() const;

    // Whether a panel's watcher owns org.kde.StatusNotifierWatcher on the bus.
    static bool statusNotifierWatcherIsRunning(const QDBusConnection& bus);

    void setState(const TrayState& state) override;
    void setHandlers(Handlers handlers) override;
    void setMenu(const std::vector<MenuEntry>& entries) override;
    void setMenuEntryChecked(std::size_t index, bool checked) override;
    void popUpMenu() override;

private Q_SLOTS:
    // The session bus is gone (the daemon ended): no panel can reach the D-Bus item any more.
    void onBusLost();

private:
    enum class Realisation { StatusNotifier, TrayIcon };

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
    void onWatcherAppeared();
    void onWatcherVanished();
    void requestSwitch(Realisation target);
    void performPendingSwitch();
    void useStatusNotifier();
    void useTrayIcon();
    void adopt(std::unique_ptr<StatusItem> item);
    Handlers forwardingHandlers();

    QDBusConnection bus_;
    TrayIconFactory makeTrayIcon_;
    QDBusServiceWatcher* serviceWatcher_ = nullptr;
    QTimer fallbackTimer_;
    std::unique_ptr<StatusItem> current_;
    StatusNotifierItem* statusNotifier_ = nullptr; // current_, when it is the D-Bus item
    // Keeps the panel showing statusNotifier_, for as long as it is the current realisation.
    std::unique_ptr<StatusNotifierWatcherRegistration> registration_;
    std::optional<Realisation> pendingSwitch_;
    int callsInProgress_ = 0;
    bool busLost_ = false;

    // What the owner set, to give to the next realisation.
    TrayState state_;
    Handlers handlers_;
    std::vector<MenuEntry> entries_;
};

} // namespace stamplet
