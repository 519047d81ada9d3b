#include "core/StatusItemController.h"

#include "core/InstantDetails.h"
#include "core/IsoText.h"
#include "core/Translation.h"

#include <utility>

namespace stamplet {

namespace {

constexpr std::size_t launchAtLoginIndex = 0;

std::vector<MenuEntry> statusMenuEntries(const Translator& translator) {
    const auto title = [&translator](const TranslatableText& text) {
        return Translation::text(translator, text);
    };
    return {
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "Launch at login")),
         MenuAction::ToggleLaunchAtLogin, true, false},
        {true, "", MenuAction::None, false, false},
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "Settings\u2026")),
         MenuAction::ShowSettings, false, false},
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "About Stamplet")),
         MenuAction::ShowAbout, false, false},
        {true, "", MenuAction::None, false, false},
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "Quit Stamplet")), MenuAction::Quit,
         false, false},
    };
}

//: A message box's text when the login item could not be switched; the system's reason follows
constexpr TranslatableText turnOnFailed =
    STAMPLET_TRANSLATE_NOOP("StatusMenu", "Launch at login could not be turned on.");
constexpr TranslatableText turnOffFailed =
    STAMPLET_TRANSLATE_NOOP("StatusMenu", "Launch at login could not be turned off.");

} // namespace

StatusItemController::StatusItemController(std::shared_ptr<ClipboardWatcher> watcher,
                                           Services services)
    : watcher_(std::move(watcher)), services_(std::move(services)) {
    buildMenu();
    auto& item = services_.statusItem;
    show(TrayState::empty());
    item.setHandlers({
        callbacks_.bind(&StatusItemController::handleClick),
        callbacks_.bind(&StatusItemController::perform),
        callbacks_.bind(&StatusItemController::refreshLaunchAtLoginCheck),
    });
    watcher_->onChange = callbacks_.bind(&StatusItemController::update);
}

StatusItemController::~StatusItemController() {
    // The item outlives the controller; its tooltip must not ask for details after this.
    shown_.details = {};
    services_.statusItem.setState(shown_);
}

void StatusItemController::buildMenu() {
    menu_ = statusMenuEntries(services_.translator);
    services_.statusItem.setMenu(menu_);
}

void StatusItemController::update(const std::optional<ParsedEpoch>& parsed) {
    if (parsed) {
        currentISO_ = isoString(*parsed);
        currentDetails_ = detailsOf(*parsed);
    } else {
        currentISO_.reset();
        currentDetails_ = {};
    }
    // A delivery during the confirmation replaces it at once; the pending flash end then shows
    // the same again.
    showCurrentValue();
}

TrayState::Details StatusItemController::detailsOf(const ParsedEpoch& value) const {
    // Only the clock and the zone are read when the tooltip is shown, never this controller.
    return [value, &clock = services_.clock, &zone = services_.timeZone,
            &translator = services_.translator] {
        return InstantDetails(zone, translator).lines(value, clock.now());
    };
}

void StatusItemController::handleClick(ClickKind click) {
    if (click == ClickKind::Right) {
        showMenu();
        return;
    }
    if (!currentISO_)
        return;
    // Marked before the write: the clipboard may report its change while the write runs.
    watcher_->markWritten(*currentISO_);
    services_.clipboard.writePlainText(*currentISO_);
    flashCopied();
}

void StatusItemController::flashCopied() {
    show(TrayState::copied(*currentISO_, currentDetails_, services_.translator));
    if (flashTimer_)
        flashTimer_->invalidate();
    flashTimer_ = services_.scheduler.scheduleOnce(
        flashDuration, callbacks_.bind(&StatusItemController::showCurrentValue));
}

void StatusItemController::showCurrentValue() {
    show(currentISO_ ? TrayState::showing(*currentISO_, currentDetails_) : TrayState::empty());
}

void StatusItemController::show(TrayState state) {
    shown_ = std::move(state);
    services_.statusItem.setState(shown_);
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
    const bool wasEnabled = loginItem.status() == LoginItemStatus::Enabled;
    const auto result = wasEnabled ? loginItem.unregisterItem() : loginItem.registerItem();
    if (!result.ok) {
        services_.log.writeLine(loginToggleFailurePrefix + result.errorDescription);
        services_.application.reportFailure(
            Translation::text(services_.translator, wasEnabled ? turnOffFailed : turnOnFailed),
            result.errorDescription);
    }
    // Panels that keep the menu they drew (D-Bus menus) show the new state without reopening it;
    // after a failure that is the state before.
    refreshLaunchAtLoginCheck();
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
    window->showWindow();
    window->raiseAndActivate();
}

void StatusItemController::showAbout() {
    services_.application.showAboutBox();
}

void StatusItemController::quit() {
    services_.application.quit();
}

} // namespace stamplet
