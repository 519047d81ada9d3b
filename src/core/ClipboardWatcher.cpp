#include "core/ClipboardWatcher.h"

#include "core/EpochParser.h"

namespace stamplet {

ClipboardWatcher::ClipboardWatcher(Clipboard& clipboard, Scheduler& scheduler)
    : clipboard_(clipboard), scheduler_(scheduler) {}

ClipboardWatcher::~ClipboardWatcher() {
    stop();
}

void ClipboardWatcher::start() {
    lastChangeCount_ = clipboard_.changeCount();
    started_ = true;
    clipboard_.setChangeHandler(callbacks_.bind(&ClipboardWatcher::tick));
    timer_ = scheduler_.scheduleRepeating(pollInterval, callbacks_.bind(&ClipboardWatcher::tick));
}

void ClipboardWatcher::stop() {
    if (started_)
        clipboard_.setChangeHandler({});
    started_ = false;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ClipboardWatcher::markWritten(const std::string& text) {
    lastWrittenValue_ = text;
}

void ClipboardWatcher::tick() {
    const auto count = clipboard_.changeCount();
    if (count == lastChangeCount_)
        return;
    // Consumed first: each change is examined exactly once, whatever the rest finds.
    lastChangeCount_ = count;
    clipboard_.readPlainText(
        callbacks_.bind([count](ClipboardWatcher& watcher, std::optional<std::string> text) {
            watcher.textRead(count, text);
        }));
}

void ClipboardWatcher::textRead(std::int64_t count, const std::optional<std::string>& text) {
    // A read that the content overtook says nothing about the new content; the look that
    // noticed (or will notice) the newer change reads that instead.
    if (!started_ || count != lastChangeCount_ || count != clipboard_.changeCount())
        return;
    if (text && lastWrittenValue_ && *text == *lastWrittenValue_)
        return;

    std::optional<ParsedEpoch> result;
    if (text)
        result = EpochParser::parse(*text);
    if (onChange)
        onChange(result);
}

} // namespace stamplet
