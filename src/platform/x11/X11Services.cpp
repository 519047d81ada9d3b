/*
 * Builds the parts that talk to the X server and answers whether the selection tooltip can work.
 * That takes both Qt on xcb and a mouse monitor with raw button events.
 */
#include "platform/x11/X11Services.h"

#include <QGuiApplication>
#include <QString>

namespace stamplet {

// The members left out here use their in-class initialisers in declaration order, so the mouse
// monitor and the selection connection exist before the primary selection binds to them.
X11Services::X11Services(Scheduler& scheduler)
    : selections_(scheduler), clipboard_(selections_, QGuiApplication::clipboard()) {}

X11Services::~X11Services() = default;

bool X11Services::qtIsOnX11() {
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

SelectionTooltipSupport X11Services::unsupported() {
    return {.available = false,
            .reason = "Stamplet: the selection tooltip needs an X11 session with XInput 2.1; it "
                      "stays off.",
            .notice = STAMPLET_TRANSLATE_NOOP(
                "SelectionTooltipNotice",
                "The selection tooltip needs an X11 session with XInput 2.1.")};
}

SelectionTooltipSupport X11Services::selectionTooltipSupport(TooltipSessionRules rules) const {
    if (qtIsOnX11() && mouseMonitor_.hasRawButtonEvents())
        return {true, {}, rules};
    return unsupported();
}

} // namespace stamplet
