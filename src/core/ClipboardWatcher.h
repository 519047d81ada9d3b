#pragma once

#include "core/ParsedEpoch.h"
#include "core/WeakCallbacks.h"
#include "core/ports/Clipboard.h"
#include "core/ports/Scheduler.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

// Notices each new clipboard content, parses its plain text once and hands the result to one
// receiver. The clipboard's change notice makes it look at once; a poll every half second
// catches any notice that never came. Both compare a change count, so an idle look costs one
// integer read.
class ClipboardWatcher {
public:
    using Receiver = std::function<void(const std::optional<ParsedEpoch>&)>;

    static constexpr std::chrono::milliseconds pollInterval{500};

    ClipboardWatcher(Clipboard& clipboard, Scheduler& scheduler);
    ~ClipboardWatcher();

    ClipboardWatcher(const ClipboardWatcher&) = delete;
    ClipboardWatcher& operator=(const ClipboardWatcher&) = delete;

    // Takes the change-count snapshot, so content present now is never shown, then watches.
    void start();
    void stop();

    // The program is about to write this text itself; the look that sees it delivers nothing.
    void markWritten(const std::string& text);

    Receiver onChange;

private:
    void tick();
    void textRead(std::int64_t count, const std::optional<std::string>& text);

    std::unique_ptr<Timer> timer_;
    bool started_ = false;
    std::int64_t lastChangeCount_ = 0;
    std::optional<std::string> lastWrittenValue_;
    Clipboard& clipboard_;
    Scheduler& scheduler_;
    WeakCallbacks<ClipboardWatcher> callbacks_{this};
};

} // namespace stamplet
