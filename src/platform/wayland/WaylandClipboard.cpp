/*
 * Passes each clipboard call on to the shared DataControlSelections with SelectionKind::Clipboard,
 * which keeps it apart from the primary selection; it has no state of its own, and the selections
 * must outlive it.
 */
#include "platform/wayland/WaylandClipboard.h"

#include "platform/wayland/DataControlSelections.h"

namespace stamplet {

std::int64_t WaylandClipboard::changeCount() const {
    return selections_.changeCount(SelectionKind::Clipboard);
}

void WaylandClipboard::readPlainText(TextHandler handler) {
    selections_.readText(SelectionKind::Clipboard, std::move(handler));
}

void WaylandClipboard::writePlainText(const std::string& text) {
    selections_.writeText(SelectionKind::Clipboard, text);
}

void WaylandClipboard::setChangeHandler(std::function<void()> handler) {
    selections_.setChangeHandler(SelectionKind::Clipboard, std::move(handler));
}

} // namespace stamplet
