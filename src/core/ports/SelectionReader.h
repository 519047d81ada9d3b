#pragma once

#include <functional>
#include <optional>
#include <string>

namespace stamplet {

// The text the user has selected with the mouse in any application (the X11 PRIMARY selection,
// the Wayland primary selection).
class SelectionReader {
public:
    using TextHandler = std::function<void(std::optional<std::string>)>;

    virtual ~SelectionReader() = default;

    // Asks for the selected text, untrimmed. Same contract as Clipboard::readPlainText: the
    // handler runs exactly once on the main thread, now or later, with nothing when there is no
    // selection, no text, a secret, too much text or no answer in time.
    virtual void readSelectedText(TextHandler handler) = 0;

    // Called on the main thread each time the selection changes (a new selection in any
    // application, or the selection going away). An empty handler stops the calls.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

} // namespace stamplet
