#pragma once

#include "core/ports/Desktop.h"
#include "platform/dbus/GnomeShellPointerWatch.h"
#include "platform/session/SessionServices.h"
#include "platform/x11/X11Services.h"

#include <memory>

namespace stamplet {

// An X11 session, or an X server that a Wayland compositor runs (Xwayland), with Qt on xcb:
// what every session has, and what the X server serves: XInput 2 raw button events for the
// mouse, the clipboard and PRIMARY read on a selection connection of our own, the XEmbed tray
// where no panel watches for a StatusNotifierItem.
class X11Desktop : public Desktop {
public:
    // What the session around the X server is; DesktopFactory tells.
    struct Session {
        // The X server is Xwayland: clicks in native Wayland windows go unseen.
        bool underWayland = false;
        // GNOME Shell on Wayland, whose extension of ours reports the buttons and the pointer
        // in every window.
        bool gnomeShellReportsPointer = false;
        // GNOME Shell, on X11 or Wayland: Stamplet's extension shows the tray item there.
        bool gnome = false;
    };

    explicit X11Desktop(Session session);
    ~X11Desktop() override;

    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    Scheduler& scheduler() override { return services_.scheduler(); }
    Clipboard& clipboard() override { return x11_.clipboard(); }
    SelectionReader& selectionReader() override { return x11_.selectionReader(); }
    MouseMonitor& mouseMonitor() override;
    PointerLocator& pointerLocator() override;
    LoginItem& loginItem() override { return services_.loginItem(); }
    SystemLog& systemLog() override { return services_.systemLog(); }

    std::unique_ptr<StatusItem> makeStatusItem() override { return services_.makeStatusItem(); }
    SelectionTooltipSupport selectionTooltipSupport() const override;
    std::string selectionTooltipSetupHint() const override;
    void setSelectionTooltipSetupHandler(std::function<void()> handler) override;

private:
    const Session session_;
    SessionServices services_;
    X11Services x11_{services_.scheduler()};
    // Through Xwayland in a GNOME Wayland session, where the X server sees no click in a native
    // window: the buttons and the pointer come from Stamplet's GNOME Shell extension.
    std::unique_ptr<GnomeShellPointerWatch> gnomeWatch_;
};

} // namespace stamplet
