/*
 * Forwards reads and change notices to the data-control object it was given, marking each call as
 * primary, and keeps no text itself.
 */
#include "platform/wayland/WaylandPrimarySelection.h"

#include "platform/wayland/DataControlSelections.h"

namespace stamplet {

void WaylandPrimarySelection::readSelectedText(TextHandler handler) {
    selections_.readText(SelectionKind::Primary, std::move(handler));
}

void WaylandPrimarySelection::setChangeHandler(std::function<void()> handler) {
    selections_.setChangeHandler(SelectionKind::Primary, std::move(handler));
}

} // namespace stamplet
