#pragma once

#include "core/ports/Clipboard.h"

#include <utility>
#include <vector>

namespace stamplet::testing {

// A clipboard that counts its changes and records reads, like the system one. Reads answer at
// once unless `answerLater` is set; then `answerReads` answers them with the content of that
// moment. Change notices reach the handler only when `notifies` is set, as from a realisation
// that hears of every change; without it the watcher relies on its poll.
class FakeClipboard : public Clipboard {
public:
    std::int64_t changeCount() const override { return count_; }
    void readPlainText(TextHandler handler) override {
        ++reads_;
        if (answerLater)
            pending_.push_back(std::move(handler));
        else
            handler(text_);
    }
    void writePlainText(const std::string& text) override { copy(text); }
    void setChangeHandler(std::function<void()> handler) override {
        changeHandler_ = std::move(handler);
    }

    // Another application copies text, or content with no plain text (an image).
    void copy(std::optional<std::string> text) {
        text_ = std::move(text);
        ++count_;
        if (notifies && changeHandler_)
            changeHandler_();
    }
    void copyImage() { copy(std::nullopt); }

    // Answers every read still waiting, oldest first.
    void answerReads() {
        auto pending = std::move(pending_);
        pending_.clear();
        for (auto& handler : pending)
            handler(text_);
    }

    int reads() const { return reads_; }
    bool hasChangeHandler() const { return static_cast<bool>(changeHandler_); }

    bool notifies = false;
    bool answerLater = false;

private:
    std::int64_t count_ = 42;
    std::optional<std::string> text_;
    std::function<void()> changeHandler_;
    std::vector<TextHandler> pending_;
    int reads_ = 0;
};

} // namespace stamplet::testing
