#include "core/UnseenItemNotice.h"

#include <utility>

namespace stamplet {

UnseenItemNotice::UnseenItemNotice(Services services) : services_(std::move(services)) {}

UnseenItemNotice::~UnseenItemNotice() = default;

void UnseenItemNotice::placeMayHaveChanged() {
    if (spoken_)
        return;
    if (services_.itemIsShown()) {
        wait_.reset();
        return;
    }
    // The wait runs from the moment the item lost its place, not from the latest change.
    if (!wait_)
        wait_ =
            services_.scheduler.scheduleOnce(delay, callbacks_.bind(&UnseenItemNotice::waitIsOver));
}

void UnseenItemNotice::waitIsOver() {
    wait_.reset();
    if (services_.itemIsShown())
        return;
    // Once per run on standard error; once per session on the desktop, which keeps it in its
    // list.
    spoken_ = true;
    if (services_.printLine)
        services_.printLine(logLine);
    if (services_.toldThisSession.isSet())
        return;
    services_.toldThisSession.set();
    services_.notifier.notifyTrayItemUnseen();
}

} // namespace stamplet
