/*
 * Connects the clipboard watcher, the tray item's controller, the selection tooltip and the
 * settings window to one desktop. Zone changes arrive from the settings file, the system's zone
 * file and timedated, and end in a call to the controller. The watches that report them are set up
 * after controller_ is made, as their handlers use it unchecked. The zone and the tooltip
 * preference are read through callbacks at the time of each call, so a new choice needs no
 * rewiring.
 */
#include "app/tray/AppDelegate.h"

#include "core/SelectionTooltipNotice.h"
#include "core/TimeTexts.h"
#include "platform/dbus/TimedatedWatch.h"
#include "ui/FileChangeWatch.h"
#include "ui/HoverTooltipPanel.h"
#include "ui/SettingsWindowController.h"

#include <cstdio>

namespace stamplet {

AppDelegate::AppDelegate(Desktop& desktop, ApplicationCommands& commands,
                         const Translator& translator)
    : desktop_(desktop), commands_(commands), translator_(translator),
      settingsStore_(QSettingsStore::defaultFilePath()), preferences_(settingsStore_),
      watcher_(std::make_shared<ClipboardWatcher>(desktop.clipboard(), desktop.scheduler())),
      hover_(HoverTooltipController::Services{
                 desktop.mouseMonitor(), desktop.selectionReader(), desktop.pointerLocator(),
                 desktop.scheduler(), [this] { return preferences_.tooltipEnabled(); },
                 desktop.selectionTooltipSupport().rules,
                 [this](const ParsedEpoch& value) { return TimeTexts::shown(value, shownZone()); }},
             std::make_unique<HoverTooltipPanel>(preferences_)),
      timeZone_(zoneDatabase_) {}

// The handler captures this, and the desktop outlives the delegate, so it must not be left behind.
AppDelegate::~AppDelegate() {
    desktop_.setSelectionTooltipSetupHandler({});
}

void AppDelegate::startWhenTheLoopRuns() {
    // Loaded first: the unusable setting and the file to watch are read from timeZone_ after this.
    timeZone_.reload();
    if (!timeZone_.unusableSetting().empty())
        std::fprintf(stderr, "stamplet: TZ='%s' names no time zone; local times are in UTC\n",
                     timeZone_.unusableSetting().c_str());
    // Made first because the controller is built on it; declared before controller_, it is also
    // destroyed after it.
    statusItem_ = desktop_.makeStatusItem();
    controller_ = std::make_unique<StatusItemController>(
        watcher_,
        StatusItemController::Services{*statusItem_, desktop_.clipboard(), desktop_.scheduler(),
                                       desktop_.loginItem(), desktop_.systemLog(), commands_,
                                       [this] { return makeSettingsWindow(); }, clock_, timeZone_,
                                       translator_, [this] { return shownZone(); }});
    // The zone chosen in the settings window (or in the file, by hand) applies to the value
    // shown at once.
    settingsFileWatch_ =
        new FileChangeWatch(QString::fromStdString(settingsStore_.location()), this);
    connect(settingsFileWatch_, &FileChangeWatch::changed, this,
            [this] { controller_->timeZoneMayHaveChanged(); });
    watchSystemZone();
    // The receiver is in place before the first look, and content present now is skipped.
    watcher_->start();
    startHoverIfPossible();
    desktop_.setSelectionTooltipSetupHandler([this] { showTooltipNotice(); });
}

// Resolved anew on each call, so the result follows both the preferences and the system's zone.
const TimeZoneSource* AppDelegate::shownZone() const {
    return preferences_.timeZoneChoice().resolve(timeZone_, zoneDatabase_);
}

void AppDelegate::watchSystemZone() {
    // The system's file, or the one TZ names: replaced by `timedatectl set-timezone` (through
    // a new link renamed over it) or by a package update. A TZ that names a zone or a rule is
    // the user's choice for this session, which the system's does not change.
    if (!timeZone_.watchedFile().empty()) {
        zoneFileWatch_ = new FileChangeWatch(QString::fromStdString(timeZone_.watchedFile()), this);
        connect(zoneFileWatch_, &FileChangeWatch::changed, this,
                [this] { systemZoneMayHaveChanged(timeZone_.reload()); });
    }
    timedatedWatch_ = new TimedatedWatch(QDBusConnection::systemBus(), this);
    connect(timedatedWatch_, &TimedatedWatch::timeZoneChanged, this, [this](const QString& name) {
        // Without a name there is nothing to follow, so the zone is loaded again. The file watch
        // may report the same change; a call that finds nothing new returns false and goes no
        // further.
        systemZoneMayHaveChanged(name.isEmpty() ? timeZone_.reload()
                                                : timeZone_.follow(name.toStdString()));
    });
}

void AppDelegate::systemZoneMayHaveChanged(bool changed) {
    if (!changed)
        return;
    controller_->timeZoneMayHaveChanged();
    // A QPointer turns null when its object is deleted, so this is skipped once the window is
    // gone.
    if (settingsWindow_)
        settingsWindow_->systemTimeZoneChanged();
}

std::unique_ptr<SettingsWindow> AppDelegate::makeSettingsWindow() {
    auto window =
        std::make_unique<SettingsWindowController>(preferences_, zoneDatabase_, timeZone_);
    // Kept before the notice is set, since showTooltipNotice() does nothing without it; the caller
    // owns the window.
    settingsWindow_ = window.get();
    showTooltipNotice();
    return window;
}

void AppDelegate::showTooltipNotice() {
    if (!settingsWindow_)
        return;
    // Asked again on each call, so the line matches the session's present support.
    const std::string line = SelectionTooltipNotice::line(
        desktop_.selectionTooltipSupport(), desktop_.selectionTooltipSetupHint(), translator_);
    settingsWindow_->setTooltipNotice(QString::fromStdString(line));
}

void AppDelegate::startHoverIfPossible() {
    const SelectionTooltipSupport support = desktop_.selectionTooltipSupport();
    if (support.available)
        hover_.start();
    else
        std::fprintf(stderr, "%s\n", support.reason.c_str());
}

void AppDelegate::stopWatching() {
    if (stopped_)
        return;
    // Set before the stops, so a call made during them returns at once. hover_.stop() runs even if
    // startHoverIfPossible() did not start it.
    stopped_ = true;
    watcher_->stop();
    hover_.stop();
}

} // namespace stamplet
