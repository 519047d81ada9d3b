#include "platform/x11/X11PrimarySelection.h"

#include "platform/x11/XInputMouseMonitor.h"

#include <utility>

namespace stamplet {

X11PrimarySelection::X11PrimarySelection(XInputMouseMonitor& events) : events_(events) {}

X11PrimarySelection::~X11PrimarySelection() {
    events_.watchPrimarySelection({});
}

void X11PrimarySelection::readSelectedText(TextHandler handler) {
    reader_.readSelectedText(std::move(handler));
}

void X11PrimarySelection::setChangeHandler(std::function<void()> handler) {
    if (events_.watchPrimarySelection(handler))
        return;
    reader_.setChangeHandler(std::move(handler));
}

} // namespace stamplet
