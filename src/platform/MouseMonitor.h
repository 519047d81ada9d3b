#pragma once

#include <functional>
#include <optional>

namespace stamplet {

enum class MouseEventKind {
    LeftDown,
    LeftUp,
};

enum class MonitorScope {
    Global, // events of every application
    Local,  // events of this program's own windows not already seen by a global monitor
};

// Left-button presses and releases anywhere on the desktop.
class MouseMonitor {
public:
    using Token = int;

    virtual ~MouseMonitor() = default;

    // Returns a token for removeMonitor, or nothing when the monitor cannot be installed.
    virtual std::optional<Token> addMonitor(MonitorScope scope, MouseEventKind kind,
                                            std::function<void()> handler) = 0;
    virtual void removeMonitor(Token token) = 0;
};

} // namespace stamplet
