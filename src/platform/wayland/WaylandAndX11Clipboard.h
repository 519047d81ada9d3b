#pragma once

#include "core/WeakCallbacks.h"
#include "core/ports/Clipboard.h"
#include "core/ports/Scheduler.h"
#include "platform/wayland/SameCopyFilter.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace stamplet {

// The clipboard of a Wayland session where Xwayland runs, watched on both sides: the
// compositor passes copies between Wayland and X11 apps only while an X11 window has focus
// (KWin, sway), so an X11 copy made while a Wayland window has focus reaches only the X server,
// and a Wayland copy only the compositor. Each side's new content is read at once; the copy that
// the other side has just shown too counts once (see SameCopyFilter), and only a content that
// counts moves the change count. A write goes to both sides, so apps of either kind paste it.
class WaylandAndX11Clipboard : public Clipboard {
public:
    // Both clipboards and the scheduler must outlive this one.
    WaylandAndX11Clipboard(Clipboard& wayland, Clipboard& x11, Scheduler& scheduler);
    ~WaylandAndX11Clipboard() override;

    WaylandAndX11Clipboard(const WaylandAndX11Clipboard&) = delete;
    WaylandAndX11Clipboard& operator=(const WaylandAndX11Clipboard&) = delete;

    std::int64_t changeCount() const override { return changeCount_; }
    // Answers at once with the text of the latest content that counted, read when it came.
    void readPlainText(TextHandler handler) override;
    void writePlainText(const std::string& text) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    Clipboard& clipboardOf(ClipboardSide side);
    void sideChanged(ClipboardSide side);
    void sideRead(ClipboardSide side, std::int64_t sideCount, std::optional<std::string> text);

    std::array<Clipboard*, 2> sides_;
    SameCopyFilter filter_;
    std::int64_t changeCount_ = 0;
    std::optional<std::string> text_;
    std::function<void()> changeHandler_;
    WeakCallbacks<WaylandAndX11Clipboard> callbacks_{this};
};

} // namespace stamplet
