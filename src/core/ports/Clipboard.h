#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace stamplet {

// The system clipboard as the clipboard watcher and the status item see it.
class Clipboard {
public:
    using TextHandler = std::function<void(std::optional<std::string>)>;

    virtual ~Clipboard() = default;

    // Moves whenever the content is replaced by any process, this one included.
    virtual std::int64_t changeCount() const = 0;

    // Asks for the plain text (UTF-8) of the current content. The handler runs exactly once on
    // the main thread, either before this returns or later from the event loop, with nothing when
    // the content has no text, is marked as a password-manager secret, is longer than
    // kMaxReadableTextBytes, or its owner did not answer within kTextReadDeadline. Never blocks
    // the event loop.
    virtual void readPlainText(TextHandler handler) = 0;

    // Replaces the content with the given plain text (this program becomes the owner).
    virtual void writePlainText(const std::string& text) = 0;

    // Called on the main thread as soon as the realisation learns that the content may have
    // changed. An empty handler stops the calls.
    virtual void setChangeHandler(std::function<void()> handler) = 0;
};

} // namespace stamplet
