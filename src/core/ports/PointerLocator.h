#pragma once

#include "core/ports/ScreenPoint.h"

#include <functional>
#include <optional>

namespace stamplet {

// Where the mouse pointer is. Some desktops can tell at once; others have to ask the compositor
// and wait for its answer, so the answer comes through a handler.
class PointerLocator {
public:
    // The position, or nothing when it could not be learned.
    using Handler = std::function<void(std::optional<ScreenPoint>)>;

    virtual ~PointerLocator() = default;
    // Calls `handler` exactly once, on the main thread: before returning when the position is
    // known at once, else when the answer comes. A locator that is destroyed first drops the
    // handlers still waiting.
    virtual void locate(Handler handler) = 0;
};

} // namespace stamplet
