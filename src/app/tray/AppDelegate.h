#pragma once

#include "core/ClipboardWatcher.h"
#include "core/HoverTooltipController.h"
#include "core/Preferences.h"
#include "core/StatusItemController.h"
#include "core/ports/ApplicationCommands.h"
#include "core/ports/Desktop.h"
#include "core/ports/Translator.h"
#include "platform/posix/SystemClock.h"
#include "platform/posix/SystemTimeZone.h"
#include "platform/posix/ZoneInfoDatabase.h"
#include "platform/qt/QSettingsStore.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace stamplet {

class FileChangeWatch;
class SettingsWindowController;
class TimedatedWatch;

// Wires the long-lived parts of the tray program to one desktop: the clipboard watcher and the
// tray item's controller, and the selection tooltip where the session allows it. Starts them
// once the event loop runs and stops them in order when the program ends.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // All three must outlive the delegate.
    AppDelegate(Desktop& desktop, ApplicationCommands& commands, const Translator& translator);
    ~AppDelegate() override;

    // Shows the tray item and starts watching the clipboard and, where possible, the selection.
    void startWhenTheLoopRuns();
    // Stops watching; runs once, however often the program is asked to end.
    void stopWatching();

private:
    // Starts the selection tooltip if this session lets it see the mouse and the selection;
    // otherwise says once what is missing. The answer cannot change while the program runs.
    void startHoverIfPossible();
    // The settings window, with the line that says why the tooltip does not work, if it does
    // not; the line follows the session (an extension enabled while the window is open).
    std::unique_ptr<SettingsWindow> makeSettingsWindow();
    void showTooltipNotice();
    // The zone values are shown in, as the settings choose it now; nothing for UTC.
    const TimeZoneSource* shownZone() const;
    // Follows the system's zone: its file replaced, or systemd-timedated's announcement.
    void watchSystemZone();
    void systemZoneMayHaveChanged(bool changed);

    Desktop& desktop_;
    ApplicationCommands& commands_;
    const Translator& translator_;
    // The one settings file, shared by the tooltip, its controller and the settings window.
    QSettingsStore settingsStore_;
    Preferences preferences_;
    std::shared_ptr<ClipboardWatcher> watcher_;
    HoverTooltipController hover_;
    // Read by the tray item's tooltip and the pill, so they outlive both.
    SystemClock clock_;
    ZoneInfoDatabase zoneDatabase_;
    SystemTimeZone timeZone_;
    FileChangeWatch* settingsFileWatch_ = nullptr;
    FileChangeWatch* zoneFileWatch_ = nullptr;
    TimedatedWatch* timedatedWatch_ = nullptr;
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<StatusItemController> controller_;
    // Owned by the tray item's controller once made; gone with it.
    QPointer<SettingsWindowController> settingsWindow_;
    bool stopped_ = false;
};

} // namespace stamplet
