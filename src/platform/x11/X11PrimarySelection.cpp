/*
 * Serves reads of the PRIMARY selection from the selection connection, and routes change reports
 * through the watch first and that connection second. Clearing the handler, as destruction does,
 * stops both.
 */
#include "platform/x11/X11PrimarySelection.h"

#include "platform/x11/PrimarySelectionWatch.h"
#include "platform/x11/X11SelectionConnection.h"

#include <utility>

namespace stamplet {

X11PrimarySelection::X11PrimarySelection(PrimarySelectionWatch& watch,
                                         X11SelectionConnection& reads)
    : watch_(watch), reads_(reads) {}

X11PrimarySelection::~X11PrimarySelection() {
    setChangeHandler({});
}

void X11PrimarySelection::readSelectedText(TextHandler handler) {
    reads_.readText(X11Selection::Primary, std::move(handler));
}

void X11PrimarySelection::setChangeHandler(std::function<void()> handler) {
    if (!handler) {
        watch_.watchPrimarySelection({});
        reads_.watchOwner(X11Selection::Primary, {});
        return;
    }
    // The handler is copied here, so it is still whole for the fallback below.
    if (!watch_.watchPrimarySelection(handler))
        reads_.watchOwner(X11Selection::Primary, std::move(handler));
}

} // namespace stamplet
