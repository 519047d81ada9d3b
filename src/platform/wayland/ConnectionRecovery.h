#pragma once

#include "core/WeakCallbacks.h"
#include "core/ports/Scheduler.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace stamplet {

// Brings a lost compositor connection back, so that clipboard watching resumes by itself. It
// says once that the connection was lost, then tries to reconnect, first soon and then at
// doubling intervals up to a cap, quietly, for as long as it takes (the compositor may be
// restarting, or gone for good).
//
// A connection that is lost again soon after it came back (a clipboard offer that overwhelms it
// each time it is announced) is the same trouble: no new line, and the intervals go on growing
// rather than starting short again. Only once a connection has lasted `settledAfter` is a later
// loss news again.
class ConnectionRecovery {
public:
    // Opens a new connection; false when it cannot be made now.
    using Reconnect = std::function<bool()>;
    // Writes one line for the user (standard error).
    using Say = std::function<void(const std::string& line)>;

    static constexpr std::chrono::milliseconds firstRetryDelay{250};
    static constexpr std::chrono::milliseconds longestRetryDelay{8000};
    static constexpr std::chrono::milliseconds settledAfter{30000};

    ConnectionRecovery(Scheduler& scheduler, Reconnect reconnect, Say say);

    ConnectionRecovery(const ConnectionRecovery&) = delete;
    ConnectionRecovery& operator=(const ConnectionRecovery&) = delete;

    // The connection ended; `cause` says why ("Broken pipe"). Nothing while a reconnection is
    // already due.
    void connectionLost(const std::string& cause);

    bool isReconnecting() const { return retry_ != nullptr; }

private:
    void scheduleRetry();
    void retry();

    Scheduler& scheduler_;
    Reconnect reconnect_;
    Say say_;
    // Between a loss that was reported and a connection that has lasted settledAfter.
    bool troubled_ = false;
    std::chrono::milliseconds nextDelay_ = firstRetryDelay;
    std::unique_ptr<Timer> retry_;
    std::unique_ptr<Timer> settled_;
    WeakCallbacks<ConnectionRecovery> callbacks_{this};
};

} // namespace stamplet
