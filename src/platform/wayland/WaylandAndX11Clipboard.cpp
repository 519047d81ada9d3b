#include "platform/wayland/WaylandAndX11Clipboard.h"

#include <utility>

namespace stamplet {

WaylandAndX11Clipboard::WaylandAndX11Clipboard(Clipboard& wayland, Clipboard& x11,
                                               Scheduler& scheduler)
    : sides_{&wayland, &x11}, filter_(scheduler) {
    // Each side is read as soon as it changes, whether anyone watches yet or not: the change
    // count moves only once the content is known to be a new copy.
    for (const ClipboardSide side : {ClipboardSide::Wayland, ClipboardSide::X11})
        clipboardOf(side).setChangeHandler(callbacks_.bind(
            [side](WaylandAndX11Clipboard& clipboard) { clipboard.sideChanged(side); }));
}

WaylandAndX11Clipboard::~WaylandAndX11Clipboard() {
    for (Clipboard* side : sides_)
        side->setChangeHandler({});
}

Clipboard& WaylandAndX11Clipboard::clipboardOf(ClipboardSide side) {
    return *sides_[side == ClipboardSide::Wayland ? 0 : 1];
}

void WaylandAndX11Clipboard::readPlainText(TextHandler handler) {
    handler(text_);
}

void WaylandAndX11Clipboard::writePlainText(const std::string& text) {
    clipboardOf(ClipboardSide::Wayland).writePlainText(text);
    clipboardOf(ClipboardSide::X11).writePlainText(text);
}

void WaylandAndX11Clipboard::setChangeHandler(std::function<void()> handler) {
    changeHandler_ = std::move(handler);
}

void WaylandAndX11Clipboard::sideChanged(ClipboardSide side) {
    filter_.noticed(side);
    const std::int64_t sideCount = clipboardOf(side).changeCount();
    clipboardOf(side).readPlainText(callbacks_.bind(
        [side, sideCount](WaylandAndX11Clipboard& clipboard, std::optional<std::string> text) {
            clipboard.sideRead(side, sideCount, std::move(text));
        }));
}

void WaylandAndX11Clipboard::sideRead(ClipboardSide side, std::int64_t sideCount,
                                      std::optional<std::string> text) {
    // A read that a newer change of the same side overtook says nothing; the newer one's read
    // decides.
    if (sideCount != clipboardOf(side).changeCount())
        return;
    if (!filter_.counts(side, text))
        return;
    text_ = std::move(text);
    ++changeCount_;
    if (changeHandler_) {
        const auto handler = changeHandler_;
        handler();
    }
}

} // namespace stamplet
