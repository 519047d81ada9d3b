#include "platform/wayland/WaylandDesktop.h"

#include "platform/wayland/ConnectionRecovery.h"
#include "platform/wayland/DataControlSelections.h"
#include "platform/wayland/WaylandAndX11Clipboard.h"
#include "platform/wayland/WaylandClipboard.h"
#include "platform/wayland/WaylandConnection.h"
#include "platform/wayland/WaylandPointerLocator.h"
#include "platform/wayland/WaylandPrimarySelection.h"
#include "platform/x11/TrayIconStatusItem.h"

#include <QGuiApplication>
#include <cstdio>
#include <utility>

namespace stamplet {

WaylandDesktop::WaylandDesktop(bool gnome)
    // Where no panel watches for a StatusNotifierItem, the XEmbed tray that Xwayland serves.
    : services_([] { return std::make_unique<TrayIconStatusItem>(); }, {gnome, true}),
      selections_(
          std::make_unique<DataControlSelections>(services_.scheduler(), OfferTextRead::Limits{})) {
    // Without data-control, selectionTooltipSupport() says what will not work, in its one line.
    if (!connectToCompositor()) {
        selections_.reset();
        return;
    }
    clipboard_ = std::make_unique<WaylandClipboard>(*selections_);
    // Qt on xcb means an X server runs, and writes through QClipboard reach it.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        bothClipboards_ = std::make_unique<WaylandAndX11Clipboard>(
            *clipboard_, xwayland_.clipboard(), services_.scheduler());
    if (selections_->hasPrimarySelection())
        primarySelection_ = std::make_unique<WaylandPrimarySelection>(*selections_);
    locatesPointer_ = pointer_ != nullptr;
    recovery_ = std::make_unique<ConnectionRecovery>(
        services_.scheduler(), [this] { return connectToCompositor(); },
        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
}

WaylandDesktop::~WaylandDesktop() {
    // No reconnection any more; the ports go before the selections they view, the selections
    // before the connection.
    recovery_.reset();
    currentPointer_.setCurrent(nullptr);
    pointer_.reset();
    primarySelection_.reset();
    bothClipboards_.reset();
    clipboard_.reset();
    selections_.reset();
    connection_.reset();
}

bool WaylandDesktop::connectToCompositor() {
    auto connection = WaylandConnection::open();
    if (!connection)
        return false;
    auto device = DataControlDevice::create(*connection, services_.scheduler());
    if (!device)
        return false;
    selections_->attach(std::move(device), [&connection] { connection->roundtrip(); });
    if (connection->isBroken()) {
        selections_->detach();
        return false;
    }
    if (selections_->hasPrimarySelection())
        pointer_ = WaylandPointerLocator::create(*connection, services_.scheduler());
    currentPointer_.setCurrent(pointer_.get());
    connection_ = std::move(connection);
    // Handled from the loop: the loss may be noticed deep inside a read or a write of the
    // connection that is about to be taken down.
    QObject::connect(
        connection_.get(), &WaylandConnection::connectionLost, connection_.get(), [this] {
            services_.scheduler().runAfter(std::chrono::milliseconds{0},
                                           callbacks_.bind(&WaylandDesktop::connectionLost));
        });
    return true;
}

void WaylandDesktop::disconnectFromCompositor() {
    currentPointer_.setCurrent(nullptr);
    pointer_.reset();
    selections_->detach();
    connection_.reset();
}

void WaylandDesktop::connectionLost() {
    if (!connection_ || !connection_->isBroken())
        return;
    const std::string cause = connection_->failure();
    disconnectFromCompositor();
    recovery_->connectionLost(cause);
}

Clipboard& WaylandDesktop::clipboard() {
    if (bothClipboards_)
        return *bothClipboards_;
    return clipboard_ ? static_cast<Clipboard&>(*clipboard_) : xwayland_.clipboard();
}

SelectionReader& WaylandDesktop::selectionReader() {
    // Without the primary selection in data-control, PRIMARY through Xwayland still serves X11
    // apps.
    return primarySelection_ ? static_cast<SelectionReader&>(*primarySelection_)
                             : xwayland_.selectionReader();
}

PointerLocator& WaylandDesktop::pointerLocator() {
    return followsSelectionsThroughCompositor() ? static_cast<PointerLocator&>(currentPointer_)
                                                : xwayland_.pointerLocator();
}

bool WaylandDesktop::followsSelectionsThroughCompositor() const {
    return primarySelection_ && locatesPointer_;
}

SelectionTooltipSupport WaylandDesktop::selectionTooltipSupport() const {
    const bool qtOnX11 = X11Services::qtIsOnX11();
    if (followsSelectionsThroughCompositor()) {
        // The pill is today's window, which Xwayland places at layout coordinates.
        if (qtOnX11)
            return {true, {}, TooltipSessionRules::waylandWithoutButtons()};
        return {.available = false,
                .reason = "Stamplet: the selection tooltip shows its pill through Xwayland, "
                          "which does not run; it stays off.",
                .notice = STAMPLET_TRANSLATE_NOOP(
                    "SelectionTooltipNotice",
                    "The selection tooltip shows its pill through Xwayland, "
                    "which does not run.")};
    }
    if (!selections_)
        return {.available = false,
                .reason = "Stamplet: this Wayland compositor offers no data-control and no X "
                          "server runs, so copies made in other apps and selections are not "
                          "seen; the tray and the settings work.",
                .notice = STAMPLET_TRANSLATE_NOOP(
                    "SelectionTooltipNotice",
                    "This Wayland compositor offers no data-control and no X "
                    "server runs, so copies made in other apps and "
                    "selections are not seen.")};
    // Without layer-shell (or the primary selection in data-control), only what Xwayland sees:
    // selections ended by a release in an X11 window.
    SelectionTooltipSupport support =
        xwayland_.selectionTooltipSupport(TooltipSessionRules::waylandThroughXwayland());
    if (!support.available && !qtOnX11) {
        support.reason = "Stamplet: the selection tooltip needs Xwayland in a Wayland session; "
                         "it stays off.";
        support.notice = STAMPLET_TRANSLATE_NOOP(
            "SelectionTooltipNotice", "The selection tooltip needs Xwayland in a Wayland session.");
    }
    return support;
}

} // namespace stamplet
