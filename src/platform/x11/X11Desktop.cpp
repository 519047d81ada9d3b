#include "platform/x11/X11Desktop.h"

#include "platform/x11/TrayIconStatusItem.h"

#include <utility>

namespace stamplet {

X11Desktop::X11Desktop(Session session)
    : session_(session), services_([] { return std::make_unique<TrayIconStatusItem>(); },
                                   {session.gnome, session.underWayland}),
      gnomeWatch_(session.gnomeShellReportsPointer ? std::make_unique<GnomeShellPointerWatch>()
                                                   : nullptr) {}

X11Desktop::~X11Desktop() = default;

MouseMonitor& X11Desktop::mouseMonitor() {
    return gnomeWatch_ ? static_cast<MouseMonitor&>(*gnomeWatch_) : x11_.mouseMonitor();
}

PointerLocator& X11Desktop::pointerLocator() {
    return gnomeWatch_ ? static_cast<PointerLocator&>(*gnomeWatch_) : x11_.pointerLocator();
}

SelectionTooltipSupport X11Desktop::selectionTooltipSupport() const {
    // The buttons arrive while the extension is enabled; until then the watch says once how to
    // enable it, and no release means no pill. The selection still comes through Qt on X11.
    if (gnomeWatch_)
        return X11Services::qtIsOnX11()
                   ? SelectionTooltipSupport{true, {}, TooltipSessionRules::waylandWithButtons()}
                   : X11Services::unsupported();
    // Over Xwayland only clicks in X11 windows are seen; the pill must not wait for them.
    return x11_.selectionTooltipSupport(session_.underWayland
                                            ? TooltipSessionRules::waylandThroughXwayland()
                                            : TooltipSessionRules::x11());
}

std::string X11Desktop::selectionTooltipSetupHint() const {
    if (gnomeWatch_ && gnomeWatch_->extensionMissing())
        return GnomeShellPointerWatch::translatedEnableHint().toStdString();
    return {};
}

void X11Desktop::setSelectionTooltipSetupHandler(std::function<void()> handler) {
    if (gnomeWatch_)
        gnomeWatch_->setStateHandler(std::move(handler));
}

} // namespace stamplet
