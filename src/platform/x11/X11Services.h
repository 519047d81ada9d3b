#pragma once

#include "core/ports/Desktop.h"
#include "platform/qt/QtPointerLocator.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11PrimarySelection.h"
#include "platform/x11/X11SelectionConnection.h"
#include "platform/x11/XInputMouseMonitor.h"

namespace stamplet {

// What an X server serves, in an X11 session or through Xwayland in a Wayland one: the
// clipboard and PRIMARY read on a selection connection of our own (the clipboard written through
// QClipboard), XInput 2 raw button events for the mouse, and the pointer from Qt. Without an X
// server every part stays inert.
class X11Services {
public:
    // The scheduler must outlive the services.
    explicit X11Services(Scheduler& scheduler);
    ~X11Services();

    X11Services(const X11Services&) = delete;
    X11Services& operator=(const X11Services&) = delete;

    Clipboard& clipboard() { return clipboard_; }
    SelectionReader& selectionReader() { return primarySelection_; }
    MouseMonitor& mouseMonitor() { return mouseMonitor_; }
    PointerLocator& pointerLocator() { return pointer_; }

    // Whether the selection tooltip can work from what the X server shows; where it can, it
    // follows the given rules (which say what the session shows of the mouse beyond X11
    // windows). The selection comes through Qt, so Qt has to be on X11 too.
    SelectionTooltipSupport selectionTooltipSupport(TooltipSessionRules rules) const;

    // Qt runs on the X server (its xcb platform).
    static bool qtIsOnX11();
    // The one line that says the selection tooltip needs what only an X server offers.
    static SelectionTooltipSupport unsupported();

private:
    X11SelectionConnection selections_;
    X11Clipboard clipboard_;
    XInputMouseMonitor mouseMonitor_;
    X11PrimarySelection primarySelection_{mouseMonitor_, selections_};
    QtPointerLocator pointer_;
};

} // namespace stamplet
