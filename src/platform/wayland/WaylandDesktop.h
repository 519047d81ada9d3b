#pragma once

#include "core/WeakCallbacks.h"
#include "core/ports/Desktop.h"
#include "platform/session/SessionServices.h"
#include "platform/wayland/CurrentPointerLocator.h"
#include "platform/x11/X11Services.h"

#include <memory>

namespace stamplet {

class ConnectionRecovery;
class DataControlSelections;
class WaylandConnection;
class WaylandClipboard;
class WaylandAndX11Clipboard;
class WaylandPointerLocator;
class WaylandPrimarySelection;

// A Wayland session. The clipboard and the primary selection go through the compositor's
// data-control protocol on a connection of our own, so copies in any app are seen whichever has
// focus, and the click-to-copy reaches every app; where Xwayland runs, the X server's clipboard is
// watched and written as well, since the compositor passes X11 copies on only while an X11 window
// has focus. Where the compositor also offers layer-shell
// (wlroots compositors, KDE Plasma), the selection tooltip works in every app: a settled primary
// selection is the trigger, and the pointer comes from a one-shot layer-shell surface. Besides
// what every session has, Xwayland serves the rest where it runs (Qt on xcb: the XEmbed tray,
// the pill, XInput 2 for presses in X11 windows, PRIMARY where data-control has no primary
// selection); without Xwayland Qt runs on its wayland plugin, and the tray and the settings work
// the same way. Without data-control (and so without an X server, or the X11 desktop would have
// been chosen) the clipboard falls back to Qt's, and the one line about the selection tooltip
// says what will not work.
//
// When the connection to the compositor is lost (a protocol error, the compositor dropping us, a
// restart), one line says so and it is made again in the background, so that the clipboard and
// the selections are watched again without a restart of this program.
class WaylandDesktop : public Desktop {
public:
    // `gnome`: GNOME Shell, where Stamplet's extension shows the tray item.
    explicit WaylandDesktop(bool gnome = false);
    ~WaylandDesktop() override;

    WaylandDesktop(const WaylandDesktop&) = delete;
    WaylandDesktop& operator=(const WaylandDesktop&) = delete;

    Scheduler& scheduler() override { return services_.scheduler(); }
    Clipboard& clipboard() override;
    SelectionReader& selectionReader() override;
    MouseMonitor& mouseMonitor() override { return xwayland_.mouseMonitor(); }
    PointerLocator& pointerLocator() override;
    LoginItem& loginItem() override { return services_.loginItem(); }
    SystemLog& systemLog() override { return services_.systemLog(); }

    std::unique_ptr<StatusItem> makeStatusItem() override { return services_.makeStatusItem(); }
    SelectionTooltipSupport selectionTooltipSupport() const override;

private:
    // The selection and the pointer come from the compositor itself, whatever app has focus.
    bool followsSelectionsThroughCompositor() const;
    // Opens a connection and watches the selections (and finds the pointer) through it; false,
    // keeping nothing, when there is no compositor with data-control to talk to.
    bool connectToCompositor();
    void disconnectFromCompositor();
    void connectionLost();

    SessionServices services_;
    // What Xwayland serves; where no X server runs it stays inert.
    X11Services xwayland_{services_.scheduler()};
    std::unique_ptr<WaylandConnection> connection_;
    std::unique_ptr<DataControlSelections> selections_;
    std::unique_ptr<WaylandClipboard> clipboard_;
    // Where Xwayland runs, the X server's clipboard is watched too: the compositor does not pass
    // every X11 copy on.
    std::unique_ptr<WaylandAndX11Clipboard> bothClipboards_;
    std::unique_ptr<WaylandPrimarySelection> primarySelection_;
    // Whether the first connection could locate the pointer, which decides for the whole run.
    bool locatesPointer_ = false;
    std::unique_ptr<WaylandPointerLocator> pointer_;
    CurrentPointerLocator currentPointer_;
    std::unique_ptr<ConnectionRecovery> recovery_;
    WeakCallbacks<WaylandDesktop> callbacks_{this};
};

} // namespace stamplet
