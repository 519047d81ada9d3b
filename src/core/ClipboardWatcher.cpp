#include "core/ClipboardWatcher.h"

#include "core/EpochParser.h"

namespace stamplet {

ClipboardWatcher::ClipboardWatcher(Pasteboard& pasteboard, Scheduler& scheduler)
    : pasteboard_(pasteboard), scheduler_(scheduler),
      self_(std::make_shared<ClipboardWatcher*>(this)) {}

ClipboardWatcher::~ClipboardWatcher() = default;

void ClipboardWatcher::start() {
    lastChangeCount_ = pasteboard_.changeCount();
    std::weak_ptr<ClipboardWatcher*> weakSelf = self_;
    timer_ = scheduler_.scheduleRepeating(pollInterval, [weakSelf] {
        if (auto self = weakSelf.lock())
            (*self)->tick();
    });
}

void ClipboardWatcher::stop() {
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void ClipboardWatcher::markWritten(const std::string& text) {
    lastWrittenValue_ = text;
}

void ClipboardWatcher::tick() {
    const auto count = pasteboard_.changeCount();
    if (count == lastChangeCount_)
        return;
    // Consumed first: each change is examined exactly once, whatever the rest finds.
    lastChangeCount_ = count;

    const auto text = pasteboard_.plainText();
    if (text && lastWrittenValue_ && *text == *lastWrittenValue_)
        return;

    std::optional<ParsedEpoch> result;
    if (text)
        result = EpochParser::parse(*text);
    if (onChange)
        onChange(result);
}

} // namespace stamplet
