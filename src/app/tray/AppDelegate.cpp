#include "app/tray/AppDelegate.h"

#include "core/SelectionTooltipNotice.h"
#include "ui/HoverTooltipPanel.h"
#include "ui/SettingsWindowController.h"

#include <cstdio>

namespace stamplet {

AppDelegate::AppDelegate(Desktop& desktop, ApplicationCommands& commands,
                         const Translator& translator)
    : desktop_(desktop), commands_(commands), translator_(translator),
      settingsStore_(QSettingsStore::defaultFilePath()), preferences_(settingsStore_),
      watcher_(std::make_shared<ClipboardWatcher>(desktop.clipboard(), desktop.scheduler())),
      hover_(HoverTooltipController::Services{desktop.mouseMonitor(), desktop.selectionReader(),
                                              desktop.pointerLocator(), desktop.scheduler(),
                                              [this] { return preferences_.tooltipEnabled(); },
                                              desktop.selectionTooltipSupport().rules},
             std::make_unique<HoverTooltipPanel>(preferences_)) {}

AppDelegate::~AppDelegate() {
    desktop_.setSelectionTooltipSetupHandler({});
}

void AppDelegate::startWhenTheLoopRuns() {
    SystemTimeZone::reload();
    statusItem_ = desktop_.makeStatusItem();
    controller_ = std::make_unique<StatusItemController>(
        watcher_, StatusItemController::Services{
                      *statusItem_, desktop_.clipboard(), desktop_.scheduler(),
                      desktop_.loginItem(), desktop_.systemLog(), commands_,
                      [this] { return makeSettingsWindow(); }, clock_, timeZone_, translator_});
    // The receiver is in place before the first look, and content present now is skipped.
    watcher_->start();
    startHoverIfPossible();
    desktop_.setSelectionTooltipSetupHandler([this] { showTooltipNotice(); });
}

std::unique_ptr<SettingsWindow> AppDelegate::makeSettingsWindow() {
    auto window = std::make_unique<SettingsWindowController>(preferences_);
    settingsWindow_ = window.get();
    showTooltipNotice();
    return window;
}

void AppDelegate::showTooltipNotice() {
    if (!settingsWindow_)
        return;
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
    stopped_ = true;
    watcher_->stop();
    hover_.stop();
}

} // namespace stamplet
