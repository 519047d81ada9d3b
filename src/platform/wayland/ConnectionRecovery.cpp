/*
 * Alternates two one-shot timers: retry_ while an attempt is due, settled_ while a fresh
 * connection is on trial; troubled_ spans both.
 */
#include "platform/wayland/ConnectionRecovery.h"

#include <algorithm>
#include <utility>

namespace stamplet {

ConnectionRecovery::ConnectionRecovery(Scheduler& scheduler, Reconnect reconnect, Say say)
    : scheduler_(scheduler), reconnect_(std::move(reconnect)), say_(std::move(say)) {}

void ConnectionRecovery::connectionLost(const std::string& cause) {
    if (retry_)
        return;
    // Ends the trial early, so troubled_ stays true and the delay keeps its grown value.
    settled_.reset();
    if (!troubled_) {
        troubled_ = true;
        nextDelay_ = firstRetryDelay;
        say_("Stamplet: lost the connection to the Wayland compositor (" + cause +
             "); reconnecting to watch the clipboard again.");
    }
    scheduleRetry();
}

void ConnectionRecovery::scheduleRetry() {
    retry_ = scheduler_.scheduleOnce(nextDelay_, callbacks_.bind(&ConnectionRecovery::retry));
    // Doubled after use: the waits run 250, 500, 1000, 2000, 4000, then 8000 ms from there on.
    nextDelay_ = std::min(nextDelay_ * 2, longestRetryDelay);
}

void ConnectionRecovery::retry() {
    retry_.reset();
    if (!reconnect_()) {
        scheduleRetry();
        return;
    }
    settled_ = scheduler_.scheduleOnce(
        settledAfter, callbacks_.bind([](ConnectionRecovery& self) { self.troubled_ = false; }));
}

} // namespace stamplet
