#pragma once

#include "core/ports/Scheduler.h"

#include <chrono>
#include <functional>
#include <memory>

namespace stamplet {

// Where no button release can be seen, the end of a selection is guessed from the selection
// itself: it counts as made once it has stayed the same for `settleDelay`.
//
// Some applications update the selection at every pointer motion while the user drags, and a
// hand moving the pointer produces motion every 8 to 16 ms; 60 ms is several motion frames
// without a change, yet short enough that the tooltip still appears as the button comes up.
// A drag paused for longer than that shows a tooltip early; the next change hides it again.
class SelectionSettle {
public:
    static constexpr std::chrono::milliseconds settleDelay{60};

    SelectionSettle(Scheduler& scheduler, std::function<void()> onSettled);

    // The selection changed: the wait starts again from now.
    void selectionChanged();
    // Forgets a pending wait; nothing is reported for it.
    void cancel();
    bool isWaiting() const { return timer_ != nullptr; }

private:
    void settled();

    Scheduler& scheduler_;
    std::function<void()> onSettled_;
    std::unique_ptr<Timer> timer_;
    // The timer's action holds this weakly, so a settle object that is gone is never called.
    std::shared_ptr<SelectionSettle*> self_;
};

} // namespace stamplet
