#pragma once

#include "core/WeakCallbacks.h"
#include "core/ports/Scheduler.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace stamplet {

// The two clipboards of a Wayland session where Xwayland runs: the compositor's, and the X
// server's that X11 apps copy to.
enum class ClipboardSide { Wayland, X11 };

// Tells whether a new content of one clipboard is the copy the other clipboard has just shown.
// The compositor passes a copy from one side to the other (KWin and sway while an X11 window has
// focus, and back again), and Stamplet's own click writes to both; each of these is one copy for
// the user. A content counts unless the other side changed within the window before and held
// the same text (or, for content without text, none either). The same text copied again on the
// same side always counts.
class SameCopyFilter {
public:
    // Longer than the compositor takes to pass a copy on under load, shorter than a person takes
    // to copy the same text again in an app of the other kind.
    static constexpr std::chrono::milliseconds window{2000};

    explicit SameCopyFilter(Scheduler& scheduler);
    ~SameCopyFilter();

    SameCopyFilter(const SameCopyFilter&) = delete;
    SameCopyFilter& operator=(const SameCopyFilter&) = delete;

    // A change of the side's content was noticed; its text is being read.
    void noticed(ClipboardSide side);

    // The text of the side's latest change was read: true when it is a copy of its own, false
    // when it is the one the other side has just shown.
    bool counts(ClipboardSide side, const std::optional<std::string>& text);

private:
    // What is kept of a side's latest content: enough to compare, not the text itself.
    struct Seen {
        bool hasText = false;
        std::size_t size = 0;
        std::size_t digest = 0;
        bool operator==(const Seen&) const = default;
    };
    struct SideState {
        std::optional<Seen> latest;
        bool recent = false;
        std::unique_ptr<Timer> windowEnd;
    };

    static Seen seen(const std::optional<std::string>& text);
    SideState& state(ClipboardSide side);
    void windowEnded(ClipboardSide side);

    Scheduler& scheduler_;
    std::array<SideState, 2> sides_;
    WeakCallbacks<SameCopyFilter> callbacks_{this};
};

} // namespace stamplet
