#include "core/StatusItemHostChoice.h"

#include <utility>

namespace stamplet {

namespace {

// Lower is better.
int rank(StatusItemHost host) {
    return static_cast<int>(host);
}

} // namespace

StatusItemHostChoice::StatusItemHostChoice(Scheduler& scheduler, std::chrono::milliseconds grace,
                                           Hosts present, SwitchHandler onSwitch)
    : scheduler_(scheduler), grace_(grace), present_(present), onSwitch_(std::move(onSwitch)),
      current_(best()) {}

StatusItemHostChoice::~StatusItemHostChoice() = default;

void StatusItemHostChoice::setTopBarExtensionPresent(bool present) {
    if (present_.topBarExtension == present)
        return;
    present_.topBarExtension = present;
    reconsider(true);
}

void StatusItemHostChoice::setStatusNotifierWatcherPresent(bool present) {
    if (present_.statusNotifierWatcher == present)
        return;
    present_.statusNotifierWatcher = present;
    reconsider(true);
}

void StatusItemHostChoice::currentHostFailed() {
    switch (current_) {
    case StatusItemHost::TopBarExtension:
        present_.topBarExtension = false;
        break;
    case StatusItemHost::StatusNotifierWatcher:
        present_.statusNotifierWatcher = false;
        break;
    case StatusItemHost::TrayIcon:
        return;
    }
    reconsider(false);
}

StatusItemHost StatusItemHostChoice::best() const {
    if (present_.topBarExtension)
        return StatusItemHost::TopBarExtension;
    if (present_.statusNotifierWatcher)
        return StatusItemHost::StatusNotifierWatcher;
    return StatusItemHost::TrayIcon;
}

void StatusItemHostChoice::reconsider(bool waitBeforeTrayIcon) {
    const StatusItemHost target = best();
    if (target == current_) {
        // The host came back within the grace period: nothing moves.
        graceTimer_.reset();
        return;
    }
    const bool upwards = rank(target) < rank(current_);
    if (upwards || target != StatusItemHost::TrayIcon || !waitBeforeTrayIcon) {
        switchTo(target);
        return;
    }
    if (!graceTimer_)
        graceTimer_ = scheduler_.scheduleOnce(grace_, [this] {
            // The timer belongs to this choice, so the action runs only while it lives.
            if (best() == StatusItemHost::TrayIcon && current_ != StatusItemHost::TrayIcon)
                switchTo(StatusItemHost::TrayIcon);
        });
}

void StatusItemHostChoice::switchTo(StatusItemHost host) {
    graceTimer_.reset();
    current_ = host;
    if (onSwitch_)
        onSwitch_(host);
}

} // namespace stamplet
