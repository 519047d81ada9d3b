#include "core/StatusItemController.h"

#include "core/InstantDetails.h"
#include "core/IsoText.h"
#include "core/TimeTexts.h"
#include "core/Translation.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace stamplet {

namespace {

constexpr TranslatableText copyAsTitle = STAMPLET_TRANSLATE_NOOP("StatusMenu", "Copy as");
constexpr TranslatableText copyNowTitle =
    STAMPLET_TRANSLATE_NOOP("StatusMenu", "Copy current time");

// The entries of "Copy current time": the forms people paste into code, a query or a shell.
std::vector<MenuEntry> copyNowEntries(const Translator& translator) {
    const auto title = [&translator](const TranslatableText& text) {
        return Translation::text(translator, text);
    };
    return {
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "Unix seconds")),
         MenuAction::CopyNowAsUnixSeconds},
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "Unix milliseconds")),
         MenuAction::CopyNowAsUnixMilliseconds},
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "ISO-8601 UTC")),
         MenuAction::CopyNowAsIsoUtc},
    };
}

constexpr MenuAction copyValueActions[] = {
    MenuAction::CopyValueAsIsoUtc, MenuAction::CopyValueAsIsoInZone,
    MenuAction::CopyValueAsUnixSeconds, MenuAction::CopyValueAsUnixMilliseconds,
    MenuAction::CopyValueAsHttpDate};
static_assert(std::size(copyValueActions) == CopyFormats::valueFormats.size());

// What the value is copied as comes first, as a utility's own commands do in GNOME and KDE;
// the program's four entries follow in their order, "Quit Stamplet" last.
std::vector<MenuEntry> statusMenuEntries(const Translator& translator,
                                         const std::vector<std::string>& copyAsTexts,
                                         bool launchAtLogin) {
    const auto title = [&translator](const TranslatableText& text) {
        return Translation::text(translator, text);
    };
    MenuEntry copyAs{false, title(copyAsTitle), MenuAction::None};
    // Each form is shown as the text it copies.
    for (std::size_t i = 0; i < copyAsTexts.size(); ++i)
        copyAs.children.push_back({false, copyAsTexts[i], copyValueActions[i]});
    copyAs.enabled = !copyAsTexts.empty();
    MenuEntry copyNow{false, title(copyNowTitle), MenuAction::None};
    copyNow.children = copyNowEntries(translator);
    return {
        copyAs,
        copyNow,
        {true, "", MenuAction::None, false, false},
        {false, title(STAMPLET_TRANSLATE_NOOP("StatusMenu", "Launch at login")),
         MenuAction::ToggleLaunchAtLogin, true, launchAtLogin},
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

constexpr std::size_t launchAtLoginIndex = 3;

std::optional<CopyFormat> copyFormatOf(MenuAction action) {
    switch (action) {
    case MenuAction::CopyValueAsIsoUtc:
    case MenuAction::CopyNowAsIsoUtc:
        return CopyFormat::IsoUtc;
    case MenuAction::CopyValueAsIsoInZone:
        return CopyFormat::IsoInZone;
    case MenuAction::CopyValueAsUnixSeconds:
    case MenuAction::CopyNowAsUnixSeconds:
        return CopyFormat::UnixSeconds;
    case MenuAction::CopyValueAsUnixMilliseconds:
    case MenuAction::CopyNowAsUnixMilliseconds:
        return CopyFormat::UnixMilliseconds;
    case MenuAction::CopyValueAsHttpDate:
        return CopyFormat::HttpDate;
    default:
        return std::nullopt;
    }
}

bool copiesCurrentTime(MenuAction action) {
    return action == MenuAction::CopyNowAsUnixSeconds ||
           action == MenuAction::CopyNowAsUnixMilliseconds || action == MenuAction::CopyNowAsIsoUtc;
}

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
    menu_ = menuEntries();
    services_.statusItem.setMenu(menu_);
}

std::vector<MenuEntry> StatusItemController::menuEntries() const {
    const bool launchAtLogin = !menu_.empty() && menu_[launchAtLoginIndex].checked;
    return statusMenuEntries(services_.translator, copyAsTexts_, launchAtLogin);
}

// Only a menu that changed is sent again: panels that draw it themselves read it anew.
void StatusItemController::refreshMenu() {
    std::vector<MenuEntry> entries = menuEntries();
    if (entries == menu_)
        return;
    menu_ = std::move(entries);
    services_.statusItem.setMenu(menu_);
}

const TimeZoneSource* StatusItemController::shownZone() const {
    return services_.shownZone ? services_.shownZone() : nullptr;
}

void StatusItemController::present(const ParsedEpoch& value) {
    const TimeZoneSource* zone = shownZone();
    currentISO_ = TimeTexts::copied(value, zone);
    currentTitleText_ = TimeTexts::shown(value, zone);
    currentDetails_ = detailsOf(value, zone != nullptr);
    // "ISO-8601 in a zone" is in the zone shown, or in the system's when values are in UTC.
    const TimeZoneSource& otherZone = zone != nullptr ? *zone : services_.timeZone;
    copyAsTexts_.clear();
    for (const CopyFormat format : CopyFormats::valueFormats)
        copyAsTexts_.push_back(CopyFormats::text(format, value, otherZone));
}

void StatusItemController::update(const std::optional<ParsedEpoch>& parsed) {
    current_ = parsed;
    if (parsed) {
        present(*parsed);
    } else {
        currentISO_.reset();
        currentTitleText_.clear();
        currentDetails_ = {};
        copyAsTexts_.clear();
    }
    // A delivery during the confirmation replaces it at once; the pending flash end then shows
    // the same again. What the item shows goes first, the menu's new texts after it.
    showCurrentValue();
    refreshMenu();
}

void StatusItemController::timeZoneMayHaveChanged() {
    if (!current_)
        return;
    present(*current_);
    // The confirmation stays; its end shows the value in the new zone. Otherwise the value is
    // shown again, also when its title is the same: the tooltip's local time may not be.
    if (shown_.kind == TrayState::Kind::Copied)
        show(TrayState::copied(currentTitleText_, currentDetails_, services_.translator));
    else
        showCurrentValue();
    refreshMenu();
}

TrayState::Details StatusItemController::detailsOf(const ParsedEpoch& value,
                                                   bool titleInZone) const {
    // Only the clock and the zone are read when the tooltip is shown, never this controller.
    return [value, titleInZone, &clock = services_.clock, &zone = services_.timeZone,
            &translator = services_.translator] {
        return InstantDetails(zone, translator).lines(value, clock.now(), titleInZone);
    };
}

void StatusItemController::handleClick(ClickKind click) {
    if (click == ClickKind::Right) {
        showMenu();
        return;
    }
    if (!currentISO_)
        return;
    copy(*currentISO_);
}

void StatusItemController::copy(const std::string& text) {
    // Marked before the write: the clipboard may report its change while the write runs.
    watcher_->markWritten(text);
    services_.clipboard.writePlainText(text);
    flashCopied();
}

void StatusItemController::copyValueAs(CopyFormat format) {
    const auto* at =
        std::find(CopyFormats::valueFormats.begin(), CopyFormats::valueFormats.end(), format);
    const auto index = static_cast<std::size_t>(at - CopyFormats::valueFormats.begin());
    // The text the menu showed; nothing when no value is current (a stale menu).
    if (index < copyAsTexts_.size())
        copy(copyAsTexts_[index]);
}

void StatusItemController::copyCurrentTime(CopyFormat format) {
    copy(CopyFormats::nowText(format, services_.clock.now(), services_.timeZone));
}

void StatusItemController::flashCopied() {
    show(TrayState::copied(currentTitleText_, currentDetails_, services_.translator));
    if (flashTimer_)
        flashTimer_->invalidate();
    flashTimer_ = services_.scheduler.scheduleOnce(
        flashDuration, callbacks_.bind(&StatusItemController::showCurrentValue));
}

void StatusItemController::showCurrentValue() {
    show(currentISO_ ? TrayState::showing(currentTitleText_, currentDetails_) : TrayState::empty());
}

void StatusItemController::show(TrayState state) {
    shown_ = std::move(state);
    services_.statusItem.setState(shown_);
}

// Asks the login item each time and remembers no answer, so a change made elsewhere shows as well.
// Every status but Enabled counts as unchecked.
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
    if (const std::optional<CopyFormat> format = copyFormatOf(action)) {
        if (copiesCurrentTime(action))
            copyCurrentTime(*format);
        else
            copyValueAs(*format);
        return;
    }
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
    default:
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

// The window is made on the first call, then kept and owned here. The result is null when there is
// no factory or it returns nothing; the next call then tries again.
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
