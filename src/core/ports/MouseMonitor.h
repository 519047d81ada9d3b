#pragma once

#include <functional>
#include <optional>

namespace stamplet {

enum class MouseEventKind {
    LeftDown,
    LeftUp,
};

// Left-button presses and releases anywhere on the desktop, this program's own windows included.
class MouseMonitor {
public:
    using Token = int;

    virtual ~MouseMonitor() = default;

    // Returns a token for removeMonitor, or nothing when the monitor cannot be installed.
    virtual std::optional<Token> addMonitor(MouseEventKind kind, std::function<void()> handler) = 0;
    virtual void removeMonitor(Token token) = 0;
};

} // namespace stamplet
