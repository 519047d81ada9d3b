#pragma once

#include "core/ports/Desktop.h"
#include "platform/dbus/GnomeShellPointerWatch.h"
#include "platform/posix/SyslogSystemLog.h"
#include "platform/qt/QtPointerLocator.h"
#include "platform/qt/QtScheduler.h"
#include "platform/qt/XdgAutostartLoginItem.h"
#include "platform/x11/X11Clipboard.h"
#include "platform/x11/X11PrimarySelection.h"
#include "platform/x11/X11SelectionConnection.h"
#include "platform/x11/XInputMouseMonitor.h"

#include <QObject>
#include <memory>

namespace stamplet {

// An X11 session, or an X server that a Wayland compositor runs (Xwayland), with Qt on xcb:
// XInput 2 raw button events for the mouse, the clipboard and PRIMARY read on a selection
// connection of our own (the clipboard written through QClipboard), and the tray item as a
// StatusNotifierItem where a panel watches for one, else on the XEmbed tray.
class X11Desktop : public Desktop {
public:
    X11Desktop();
    ~X11Desktop() override;

    X11Desktop(const X11Desktop&) = delete;
    X11Desktop& operator=(const X11Desktop&) = delete;

    Scheduler& scheduler() override { return scheduler_; }
    Clipboard& clipboard() override { return clipboard_; }
    SelectionReader& selectionReader() override { return primarySelection_; }
    MouseMonitor& mouseMonitor() override;
    PointerLocator& pointerLocator() override;
    LoginItem& loginItem() override { return loginItem_; }
    SystemLog& systemLog() override { return log_; }

    std::unique_ptr<StatusItem> makeStatusItem() override;
    SelectionTooltipSupport selectionTooltipSupport() const override;
    std::string selectionTooltipSetupHint() const override;
    void setSelectionTooltipSetupHandler(std::function<void()> handler) override;

private:
    QObject timerContext_;
    QtScheduler scheduler_{&timerContext_};
    X11SelectionConnection selections_{scheduler_};
    X11Clipboard clipboard_;
    XInputMouseMonitor mouseMonitor_;
    X11PrimarySelection primarySelection_{mouseMonitor_, selections_};
    QtPointerLocator pointer_;
    // Through Xwayland in a GNOME Wayland session, where the X server sees no click in a native
    // window: the buttons and the pointer come from Stamplet's GNOME Shell extension.
    std::unique_ptr<GnomeShellPointerWatch> gnomeWatch_;
    XdgAutostartLoginItem loginItem_;
    SyslogSystemLog log_;
};

} // namespace stamplet
