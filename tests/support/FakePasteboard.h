#pragma once

#include "platform/Pasteboard.h"

namespace stamplet::testing {

// A clipboard that counts its changes and records reads, like the system one.
class FakePasteboard : public Pasteboard {
public:
    std::int64_t changeCount() const override { return count_; }
    std::optional<std::string> plainText() const override {
        ++reads_;
        return text_;
    }
    void writePlainText(const std::string& text) override { copy(text); }

    // Another application copies text, or content with no plain text (an image).
    void copy(std::optional<std::string> text) {
        text_ = std::move(text);
        ++count_;
    }
    void copyImage() { copy(std::nullopt); }

    int reads() const { return reads_; }

private:
    std::int64_t count_ = 42;
    std::optional<std::string> text_;
    mutable int reads_ = 0;
};

} // namespace stamplet::testing
