/*
 * Keeps the size and hash of each side's latest text with a timed flag; noticed() opens a side's
 * window, and counts() compares what was then read with the other side.
 */
#include "platform/wayland/SameCopyFilter.h"

#include <functional>

namespace stamplet {

namespace {

ClipboardSide otherSide(ClipboardSide side) {
    return side == ClipboardSide::Wayland ? ClipboardSide::X11 : ClipboardSide::Wayland;
}

} // namespace

SameCopyFilter::SameCopyFilter(Scheduler& scheduler) : scheduler_(scheduler) {}

SameCopyFilter::~SameCopyFilter() = default;

SameCopyFilter::SideState& SameCopyFilter::state(ClipboardSide side) {
    return sides_[side == ClipboardSide::Wayland ? 0 : 1];
}

SameCopyFilter::Seen SameCopyFilter::seen(const std::optional<std::string>& text) {
    if (!text)
        return {};
    // An empty text still sets hasText, so it differs from content without text.
    return {true, text->size(), std::hash<std::string>{}(*text)};
}

void SameCopyFilter::noticed(ClipboardSide side) {
    SideState& changed = state(side);
    // Until its text is read, the side's content is unknown and matches nothing.
    changed.latest.reset();
    changed.recent = true;
    // With changes at 0 and 1500 ms the window ends at 3500; the first timer would end it at 2000.
    if (changed.windowEnd)
        changed.windowEnd->invalidate();
    changed.windowEnd = scheduler_.scheduleOnce(
        window, callbacks_.bind([side](SameCopyFilter& filter) { filter.windowEnded(side); }));
}

void SameCopyFilter::windowEnded(ClipboardSide side) {
    state(side).recent = false;
}

bool SameCopyFilter::counts(ClipboardSide side, const std::optional<std::string>& text) {
    const Seen content = seen(text);
    state(side).latest = content;
    const SideState& other = state(otherSide(side));
    // When both sides change before either is read, the first read counts, as the other's latest
    // is still unset; an equal second one does not.
    return !(other.recent && other.latest == content);
}

} // namespace stamplet
