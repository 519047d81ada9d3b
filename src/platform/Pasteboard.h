#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace stamplet {

// The system clipboard as the clipboard watcher and the status item see it.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // Moves whenever the content is replaced by any process, this one included.
    virtual std::int64_t changeCount() const = 0;

    // The plain-text form of the current content (UTF-8), or nothing when the content has none
    // (an image only, or content marked as a password-manager secret).
    virtual std::optional<std::string> plainText() const = 0;

    // Replaces the content with the given plain text.
    virtual void writePlainText(const std::string& text) = 0;
};

} // namespace stamplet
