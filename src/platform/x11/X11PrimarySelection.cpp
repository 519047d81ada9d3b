#include "platform/x11/X11PrimarySelection.h"

#include "platform/x11/X11SelectionConnection.h"
#include "platform/x11/XInputMouseMonitor.h"

#include <utility>

namespace stamplet {

X11PrimarySelection::X11PrimarySelection(XInputMouseMonitor& events,
                                         X11SelectionConnection& reads)
    : events_(events), reads_(reads) {}

X11PrimarySelection::~X11PrimarySelection() {
    if (!events_.watchPrimarySelection({}))
        reads_.watchOwner(X11Selection::Primary, {});
}

void X11PrimarySelection::readSelectedText(TextHandler handler) {
    reads_.readText(X11Selection::Primary, std::move(handler));
}

void X11PrimarySelection::setChangeHandler(std::function<void()> handler) {
    if (events_.watchPrimarySelection(handler))
        return;
    reads_.watchOwner(X11Selection::Primary, std::move(handler));
}

} // namespace stamplet
