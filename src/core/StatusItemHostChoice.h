#pragma once

#include "core/ports/Scheduler.h"

#include <chrono>
#include <functional>
#include <memory>

namespace stamplet {

// Where the tray item is shown, best first: GNOME Shell's top bar through Stamplet's own
// extension, a panel's StatusNotifierWatcher, and the XEmbed tray icon, which is always there to
// fall back to (even where no tray draws it yet).
enum class StatusItemHost {
    TopBarExtension,
    StatusNotifierWatcher,
    TrayIcon,
};

// Decides which host shows the item, from which hosts are there: always the best one, so that
// there is exactly one item. A better host is taken as soon as it appears. When the current host
// goes, the item moves at once to another D-Bus host that is there; a move down to the tray icon
// waits a grace period, since a restarting shell or panel drops its host for a moment and the
// tray icon is what shows nothing on such desktops.
class StatusItemHostChoice {
public:
    using SwitchHandler = std::function<void(StatusItemHost)>;

    struct Hosts {
        bool topBarExtension = false;
        bool statusNotifierWatcher = false;
    };

    // Starts on the best of the hosts there now, without calling the handler.
    StatusItemHostChoice(Scheduler& scheduler, std::chrono::milliseconds grace, Hosts present,
                         SwitchHandler onSwitch);
    ~StatusItemHostChoice();

    StatusItemHostChoice(const StatusItemHostChoice&) = delete;
    StatusItemHostChoice& operator=(const StatusItemHostChoice&) = delete;

    StatusItemHost current() const { return current_; }
    const Hosts& present() const { return present_; }

    void setTopBarExtensionPresent(bool present);
    void setStatusNotifierWatcherPresent(bool present);
    // The current host refused the item (a failed registration): it counts as gone until it is
    // reported present again, and the item moves on without waiting.
    void currentHostFailed();

private:
    StatusItemHost best() const;
    void reconsider(bool waitBeforeTrayIcon);
    void switchTo(StatusItemHost host);

    Scheduler& scheduler_;
    std::chrono::milliseconds grace_;
    Hosts present_;
    SwitchHandler onSwitch_;
    StatusItemHost current_;
    std::unique_ptr<Timer> graceTimer_;
};

} // namespace stamplet
