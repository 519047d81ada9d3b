#pragma once

#include "core/WeakCallbacks.h"
#include "core/ports/DesktopNotifier.h"
#include "core/ports/Scheduler.h"
#include "core/ports/SessionMark.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace stamplet {

// Makes sure that a program whose tray item no panel shows is never silently invisible: when
// the item has had no place for a while (no GNOME Shell extension, no StatusNotifierWatcher, no
// XEmbed tray), the desktop is told once per session with a notification, and standard error
// gets a line each run. The item keeps waiting for a host; this only speaks.
class UnseenItemNotice {
public:
    struct Services {
        Scheduler& scheduler;
        SessionMark& toldThisSession;
        DesktopNotifier& notifier;
        // One line on standard error, for whoever started the program from a terminal.
        std::function<void(const std::string&)> printLine;
        // Whether a panel shows the item now; asked again when the wait is over.
        std::function<bool()> itemIsShown;
    };

    static constexpr std::chrono::seconds delay{10};
    static constexpr const char* logLine =
        "stamplet: no panel shows the tray item (no GNOME Shell extension, no "
        "StatusNotifierWatcher, no XEmbed tray); it appears as soon as one starts.";

    explicit UnseenItemNotice(Services services);
    ~UnseenItemNotice();

    UnseenItemNotice(const UnseenItemNotice&) = delete;
    UnseenItemNotice& operator=(const UnseenItemNotice&) = delete;

    // Call at start and whenever a host may have come or gone.
    void placeMayHaveChanged();

private:
    void waitIsOver();

    Services services_;
    std::unique_ptr<Timer> wait_;
    bool spoken_ = false;
    WeakCallbacks<UnseenItemNotice> callbacks_{this};
};

} // namespace stamplet
