#pragma once

#include <functional>
#include <optional>
#include <string>

namespace stamplet {

// The text the user has selected with the mouse in any application.
class SelectionReader {
public:
    virtual ~SelectionReader() = default;

    // The selected text as UTF-8, untrimmed, or nothing when there is no selection or it cannot
    // be read. May ask the application that owns the selection and wait for its answer.
    virtual std::optional<std::string> selectedText() = 0;

    // Called on the main thread each time the selection changes (a new selection in any
    // application, or the selection going away). An empty handler stops the calls.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

} // namespace stamplet
