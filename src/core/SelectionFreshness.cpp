/*
 * Keeps two flags: each change marks the selection as fresh, but a started wait reports at most
 * one of them.
 */
#include "core/SelectionFreshness.h"

namespace stamplet {

void SelectionFreshness::mouseDown() {
    changedSinceMouseDown_ = false;
    waiting_ = false;
}

bool SelectionFreshness::selectionChanged() {
    changedSinceMouseDown_ = true;
    const bool endsWait = waiting_;
    waiting_ = false;
    return endsWait;
}

void SelectionFreshness::reset() {
    changedSinceMouseDown_ = false;
    waiting_ = false;
}

} // namespace stamplet
