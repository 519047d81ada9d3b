#pragma once

#include <chrono>

namespace stamplet {

// Decides whether the current selection was made by the mouse gesture that just ended.
//
// The selection of another application outlives the click that made it, so a plain click must
// not bring an old selection back: the selection counts only when it changed after the last
// left mouse-down. Applications announce a new selection when they see the release, which
// reaches us 5 to 30 ms after the release itself, so the change may land after the tooltip task
// has already looked. The task then waits for a late change, for at most `lateChangeWindow`;
// the next mouse-down ends the wait at once.
//
// Why 250 ms: it is eight times the slowest change seen in practice, which leaves room for a
// busy application or a slow X connection, and it is still shorter than a deliberate next
// action of the user. The only thing a longer wait could get wrong is a selection changed
// without the mouse (by the keyboard or by a program) in the moments after a click, and that
// still has to hold a timestamp before anything shows.
class SelectionFreshness {
public:
    static constexpr std::chrono::milliseconds lateChangeWindow{250};

    // A left mouse-down: earlier changes no longer count and any wait ends.
    void mouseDown();

    // True when the selection changed since the last mouse-down.
    bool changedSinceMouseDown() const { return changedSinceMouseDown_; }

    // The tooltip task found no fresh selection: the next change, until `stopWaiting`, is the
    // late one.
    void startWaiting() { waiting_ = true; }
    void stopWaiting() { waiting_ = false; }
    bool isWaiting() const { return waiting_; }

    // Records a change. Returns true when it is the late change a tooltip task waits for; the
    // wait is then over.
    bool selectionChanged();

    // Forgets everything, as after a restart of the watching.
    void reset();

private:
    bool changedSinceMouseDown_ = false;
    bool waiting_ = false;
};

} // namespace stamplet
