#include "core/StatusItemController.h"

#include "core/EpochParser.h"

#include <utility>

namespace stamplet {

namespace {

constexpr std::size_t launchAtLoginIndex = 0;

std::vector<MenuEntry> statusMenuEntries() {
    return {
        {false, "Launch at login", "", MenuAction::ToggleLaunchAtLogin, true, false},
        {true, "", "", MenuAction::None, false, false},
        {false, "Settings\u2026", ",", MenuAction::ShowSettings, false, false},
        {false, "About Stamplet", "", MenuAction::ShowAbout, false, false},
        {true, "", "", MenuAction::None, false, false},
        {false, "Quit Stamplet", "q", MenuAction::Quit, false, false},
    };
}

// Wraps a member call so that it does nothing once the controller is gone.
template <typename Function>
auto weakly(const std::shared_ptr<StatusItemController*>& self, Function function) {
    return [weakSelf = std::weak_ptr<StatusItemController*>(self), function](auto&&... args) {
        if (auto strong = weakSelf.lock())
            function(**strong, std::forward<decltype(args)>(args)...);
    };
}

} // namespace

StatusItemController::StatusItemController(std::shared_ptr<ClipboardWatcher> watcher,
                                           Services services)
    : watcher_(std::move(watcher)), services_(std::move(services)),
      self_(std::make_shared<StatusItemController*>(this)) {
    buildMenu();
    auto& item = services_.statusItem;
    if (item.hasButton()) {
        item.setTitle("");
        item.setHandlers({
            weakly(self_, [](StatusItemController& c, ClickKind click) { c.handleClick(click); }),
            weakly(self_, [](StatusItemController& c, MenuAction action) { c.perform(action); }),
            weakly(self_, [](StatusItemController& c) { c.refreshLaunchAtLoginCheck(); }),
        });
    }
    watcher_->onChange =
        weakly(self_, [](StatusItemController& c, const std::optional<ParsedEpoch>& parsed) {
            c.update(parsed);
        });
}

StatusItemController::~StatusItemController() = default;

void StatusItemController::buildMenu() {
    menu_ = statusMenuEntries();
    services_.statusItem.setMenu(menu_);
}

void StatusItemController::update(const std::optional<ParsedEpoch>& parsed) {
    if (!services_.statusItem.hasButton())
        return;
    if (parsed)
        currentISO_ = isoString(*parsed);
    else
        currentISO_.reset();
    // A delivery during the confirmation replaces it at once; the pending flash end then
    // rewrites the same title.
    showCurrentTitle();
}

void StatusItemController::handleClick(ClickKind click) {
    if (click == ClickKind::Right) {
        showMenu();
        return;
    }
    if (!currentISO_)
        return;
    services_.pasteboard.writePlainText(*currentISO_);
    // Marked in the same main-loop turn as the write, so no poll can run in between.
    watcher_->markWritten(*currentISO_);
    flashCopied();
}

void StatusItemController::flashCopied() {
    if (services_.statusItem.hasButton())
        services_.statusItem.setTitle(copiedTitle);
    if (flashTimer_)
        flashTimer_->invalidate();
    flashTimer_ =
        services_.scheduler.scheduleOnce(flashDuration, weakly(self_, [](StatusItemController& c) {
                                             if (c.services_.statusItem.hasButton())
                                                 c.showCurrentTitle();
                                         }));
}

void StatusItemController::showCurrentTitle() {
    services_.statusItem.setTitle(currentISO_ ? " " + *currentISO_ : std::string());
}

void StatusItemController::refreshLaunchAtLoginCheck() {
    if (menu_.empty())
        return;
    const bool enabled = services_.loginItem.status() == LoginItemStatus::Enabled;
    menu_[launchAtLoginIndex].checked = enabled;
    services_.statusItem.setMenuEntryChecked(launchAtLoginIndex, enabled);
}

void StatusItemController::showMenu() {
    refreshLaunchAtLoginCheck();
    if (services_.statusItem.hasButton())
        services_.statusItem.popUpMenu();
}

void StatusItemController::perform(MenuAction action) {
    switch (action) {
    case MenuAction::ToggleLaunchAtLogin:
        toggleLaunchAtLogin();
        break;
    case MenuAction::ShowSettings:
        showSettings();
        break;
    case MenuAction::ShowAbout:
        showAbout();
        break;
    case MenuAction::Quit:
        quit();
        break;
    case MenuAction::None:
        break;
    }
}

void StatusItemController::toggleLaunchAtLogin() {
    auto& loginItem = services_.loginItem;
    const auto result = loginItem.status() == LoginItemStatus::Enabled ? loginItem.unregisterItem()
                                                                       : loginItem.registerItem();
    // The check mark is left alone: it shows the actual state the next time the menu opens.
    if (!result.ok)
        services_.log.writeLine(loginToggleFailurePrefix + result.errorDescription);
}

SettingsWindow* StatusItemController::settingsWindow() {
    if (!settingsWindow_ && services_.makeSettingsWindow)
        settingsWindow_ = services_.makeSettingsWindow();
    return settingsWindow_.get();
}

void StatusItemController::showSettings() {
    auto* window = settingsWindow();
    if (!window)
        return;
    services_.application.activate();
    window->showWindow();
    window->makeKeyAndOrderFront();
}

void StatusItemController::showAbout() {
    services_.application.activate();
    services_.application.showAboutPanel();
}

void StatusItemController::quit() {
    services_.application.terminate();
}

} // namespace stamplet
