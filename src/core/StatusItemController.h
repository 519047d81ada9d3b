#pragma once

#include "core/ClipboardWatcher.h"
#include "core/ParsedEpoch.h"
#include "core/TrayState.h"
#include "core/WeakCallbacks.h"
#include "core/ports/ApplicationCommands.h"
#include "core/ports/Clipboard.h"
#include "core/ports/Clock.h"
#include "core/ports/LoginItem.h"
#include "core/ports/Scheduler.h"
#include "core/ports/SettingsWindow.h"
#include "core/ports/StatusItem.h"
#include "core/ports/SystemLog.h"
#include "core/ports/TimeZoneSource.h"
#include "core/ports/Translator.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {

// Owns what the user sees of the program: the tray item's state (the value with the details for
// its tooltip, or the copy's confirmation), the click that copies the current timestamp back to the
// clipboard with a short confirmation, and the menu commands.
class StatusItemController {
public:
    struct Services {
        StatusItem& statusItem;
        Clipboard& clipboard;
        Scheduler& scheduler;
        LoginItem& loginItem;
        SystemLog& log;
        ApplicationCommands& application;
        std::function<std::unique_ptr<SettingsWindow>()> makeSettingsWindow;
        // These outlive the status item: the tooltip asks them whenever it is shown.
        const Clock& clock;
        const TimeZoneSource& timeZone;
        // The menu's, the tooltip's and the confirmation's texts in the user's language.
        const Translator& translator;
    };

    static constexpr std::chrono::milliseconds flashDuration{1000};
    static constexpr const char* loginToggleFailurePrefix =
        "Stamplet: launch-at-login toggle failed: ";

    StatusItemController(std::shared_ptr<ClipboardWatcher> watcher, Services services);
    ~StatusItemController();

    StatusItemController(const StatusItemController&) = delete;
    StatusItemController& operator=(const StatusItemController&) = delete;

    void update(const std::optional<ParsedEpoch>& parsed);
    void handleClick(ClickKind click);

    // Menu commands.
    void showMenu();
    void toggleLaunchAtLogin();
    void showSettings();
    void showAbout();
    void quit();

    const std::optional<std::string>& currentISO() const { return currentISO_; }

private:
    void buildMenu();
    void flashCopied();
    void refreshLaunchAtLoginCheck();
    void perform(MenuAction action);
    void showCurrentValue();
    void show(TrayState state);
    TrayState::Details detailsOf(const ParsedEpoch& value) const;
    SettingsWindow* settingsWindow(); // created on first use

    std::shared_ptr<ClipboardWatcher> watcher_;
    Services services_;
    std::vector<MenuEntry> menu_;
    std::optional<std::string> currentISO_;
    TrayState::Details currentDetails_; // of currentISO_'s value
    TrayState shown_;
    std::unique_ptr<Timer> flashTimer_;
    std::unique_ptr<SettingsWindow> settingsWindow_;
    // Callbacks handed to the watcher, the item and the timers hold this weakly.
    WeakCallbacks<StatusItemController> callbacks_{this};
};

} // namespace stamplet
