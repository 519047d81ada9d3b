/*
 * Turns raw XInput 2 button events into left-press and left-release calls, and reports PRIMARY
 * owner changes from the same event queue. The constructor opens the display, negotiates both
 * extensions and reads the button mapping; after that a socket notifier calls readEvents, which
 * sorts each event to the selection handler, the mapping or handleRawButton, and from there to
 * dispatch. Raw events are selected on the server while at least one monitor is registered. A null
 * display_ marks the inert state, in which no notifier exists and so readEvents is not reached.
 */
#include "platform/x11/XInputMouseMonitor.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/Xfixes.h>
#include <algorithm>
#include <array>
#include <utility>

namespace stamplet {

namespace {

constexpr int logicalLeftButton = 1;

} // namespace

XInputMouseMonitor::XInputMouseMonitor() {
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        return;
    if (!negotiateXInput()) {
        XCloseDisplay(display_);
        display_ = nullptr;
        return;
    }
    negotiateXFixes();
    readPointerMapping();
    notifier_ =
        std::make_unique<QSocketNotifier>(ConnectionNumber(display_), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

XInputMouseMonitor::~XInputMouseMonitor() {
    // The notifier goes first, as closing the display closes the descriptor it watches.
    notifier_.reset();
    if (display_)
        XCloseDisplay(display_);
}

bool XInputMouseMonitor::negotiateXInput() {
    int opcode = 0;
    int firstEvent = 0;
    int firstError = 0;
    if (!XQueryExtension(display_, "XInputExtension", &opcode, &firstEvent, &firstError))
        return false;
    // Announcing 2.2 tells the server we handle raw events during grabs; it answers with the
    // version both sides speak.
    int major = 2;
    int minor = 2;
    if (XIQueryVersion(display_, &major, &minor) != Success)
        return false;
    // The query has overwritten both numbers with the server's answer: 2.0 is turned down here,
    // 2.1 and 2.2 pass.
    if (major < 2 || (major == 2 && minor < 1))
        return false;
    // Set on success alone, since hasRawButtonEvents takes any value from 0 up as support.
    xinputOpcode_ = opcode;
    return true;
}

void XInputMouseMonitor::negotiateXFixes() {
    int eventBase = 0;
    int errorBase = 0;
    if (!XFixesQueryExtension(display_, &eventBase, &errorBase))
        return;
    // Selection notification arrived with version 1; the version must be announced first.
    int major = 5;
    int minor = 0;
    if (!XFixesQueryVersion(display_, &major, &minor) || major < 1)
        return;
    // Stays at -1 on the earlier returns, and watchPrimarySelection then answers false, which
    // sends X11PrimarySelection to its other source.
    xfixesEventBase_ = eventBase;
}

bool XInputMouseMonitor::watchPrimarySelection(std::function<void()> onChange) {
    if (!display_ || xfixesEventBase_ < 0)
        return false;
    const bool wanted = static_cast<bool>(onChange);
    primarySelectionChanged_ = std::move(onChange);
    const unsigned long mask = wanted ? XFixesSetSelectionOwnerNotifyMask |
                                            XFixesSelectionWindowDestroyNotifyMask |
                                            XFixesSelectionClientCloseNotifyMask
                                      : 0;
    // A mask of 0 ends the notices, so the same request serves for starting and stopping.
    XFixesSelectSelectionInput(display_, DefaultRootWindow(display_), XA_PRIMARY, mask);
    XFlush(display_);
    return true;
}

// Sends a request just when the wanted state differs from the current one: a second monitor costs
// nothing, and removing one of two leaves the events on.
void XInputMouseMonitor::selectRawButtonEvents(bool wanted) {
    if (!display_ || wanted == selected_)
        return;
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits{};
    if (wanted) {
        XISetMask(bits.data(), XI_RawButtonPress);
        XISetMask(bits.data(), XI_RawButtonRelease);
    }
    // The new mask replaces the one selected before for these devices, so an empty one turns the
    // raw events off.
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = static_cast<int>(bits.size());
    mask.mask = bits.data();
    XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XFlush(display_);
    selected_ = wanted;
}

void XInputMouseMonitor::readPointerMapping() {
    // Raw events carry the physical button; a left-handed mapping makes the left button
    // whichever physical button maps to logical button 1.
    std::array<unsigned char, 256> map{};
    const int count = XGetPointerMapping(display_, map.data(), static_cast<int>(map.size()));
    // Keeps as many entries as the server has buttons, so the size of the vector tells
    // handleRawButton which buttons are mapped.
    pointerMapping_.assign(map.begin(), map.begin() + std::max(count, 0));
}

std::optional<MouseMonitor::Token> XInputMouseMonitor::addMonitor(MouseEventKind kind,
                                                                  std::function<void()> handler) {
    // Tokens count up and are not handed out again after removal, so dispatch cannot mistake a new
    // monitor for a removed one.
    const Token token = nextToken_++;
    monitors_.emplace(token, Monitor{kind, std::move(handler)});
    selectRawButtonEvents(true);
    return token;
}

void XInputMouseMonitor::removeMonitor(Token token) {
    monitors_.erase(token);
    // Without listeners the server need not send us anything.
    if (monitors_.empty())
        selectRawButtonEvents(false);
}

void XInputMouseMonitor::readEvents() {
    // Xlib may already hold events it read while waiting for a reply, which the socket
    // notifier cannot see; XPending drains both its queue and the socket.
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (xfixesEventBase_ >= 0 && event.type == xfixesEventBase_ + XFixesSelectionNotify) {
            if (primarySelectionChanged_) {
                // The copy keeps the function alive if the handler calls watchPrimarySelection and
                // replaces the stored one.
                const auto handler = primarySelectionChanged_;
                handler();
            }
            continue;
        }
        // The server sends this to every client unasked. Rereading the mapping here lets a switch
        // between left- and right-handed use take effect while the program runs; keyboard changes
        // are passed over.
        if (event.type == MappingNotify) {
            if (event.xmapping.request == MappingPointer)
                readPointerMapping();
            continue;
        }
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xinputOpcode_)
            continue;
        // The body of a generic event has to be fetched separately, and each successful fetch
        // needs the XFreeEventData below.
        if (!XGetEventData(display_, cookie))
            continue;
        if (cookie->evtype == XI_RawButtonPress || cookie->evtype == XI_RawButtonRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            handleRawButton(cookie->evtype, raw->detail);
        }
        XFreeEventData(display_, cookie);
    }
}

void XInputMouseMonitor::handleRawButton(int evtype, int physicalButton) {
    int logical = physicalButton;
    // With the mapping 3, 2, 1, physical button 3 reads index 2 and becomes logical button 1, the
    // left one, while physical button 1 becomes 3 and is ignored. A button outside the table keeps
    // its own number.
    if (physicalButton >= 1 && static_cast<std::size_t>(physicalButton) <= pointerMapping_.size())
        logical = pointerMapping_[static_cast<std::size_t>(physicalButton - 1)];
    if (logical != logicalLeftButton)
        return;
    dispatch(evtype == XI_RawButtonPress ? MouseEventKind::LeftDown : MouseEventKind::LeftUp);
}

void XInputMouseMonitor::dispatch(MouseEventKind kind) {
    // The tokens are gathered before any handler runs, because handlers may add or remove monitors
    // and so change the map. A monitor added meanwhile waits for the next event.
    std::vector<Token> due;
    for (const auto& [token, monitor] : monitors_) {
        if (monitor.kind == kind)
            due.push_back(token);
    }
    // A handler may remove monitors, its own included; a removed one is not called.
    for (const Token token : due) {
        const auto it = monitors_.find(token);
        if (it == monitors_.end())
            continue;
        // A copy, since a handler that removes its own monitor would otherwise destroy itself
        // while running.
        const auto handler = it->second.handler;
        handler();
    }
}

} // namespace stamplet
