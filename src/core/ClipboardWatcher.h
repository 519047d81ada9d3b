#pragma once

#include "core/ParsedEpoch.h"
#include "platform/Pasteboard.h"
#include "platform/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

// Notices each new clipboard content, parses its plain text once and hands the result to one
// receiver. Polling compares a change count, so an idle poll costs one integer read.
class ClipboardWatcher {
public:
    using Receiver = std::function<void(const std::optional<ParsedEpoch>&)>;

    static constexpr std::chrono::milliseconds pollInterval{500};

    ClipboardWatcher(Pasteboard& pasteboard, Scheduler& scheduler);
    ~ClipboardWatcher();

    ClipboardWatcher(const ClipboardWatcher&) = delete;
    ClipboardWatcher& operator=(const ClipboardWatcher&) = delete;

    // Takes the change-count snapshot, so content present now is never shown, then polls.
    void start();
    void stop();

    // The program wrote this text itself; the poll that sees it delivers nothing.
    void markWritten(const std::string& text);

    Receiver onChange;

private:
    void tick();

    std::unique_ptr<Timer> timer_;
    std::int64_t lastChangeCount_ = 0;
    std::optional<std::string> lastWrittenValue_;
    Pasteboard& pasteboard_;
    Scheduler& scheduler_;
    // Timer actions hold this weakly, so they do nothing once the watcher is gone.
    std::shared_ptr<ClipboardWatcher*> self_;
};

} // namespace stamplet
