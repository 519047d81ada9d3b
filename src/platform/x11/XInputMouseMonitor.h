#pragma once

#include "core/ports/MouseMonitor.h"
#include "platform/x11/PrimarySelectionWatch.h"

#include <QSocketNotifier>
#include <map>
#include <memory>
#include <vector>

struct _XDisplay;

namespace stamplet {

// Left-button presses and releases anywhere on the X11 desktop, from XInput 2 raw button
// events on the root window.
//
// Raw events reach every client that asks for them on the root window whatever window the
// pointer is over and whoever grabs the pointer (an open menu, a drag), provided the client
// speaks XInput 2.1 or later; with 2.0 the server withholds them during grabs, so 2.0 counts
// as no support at all. They are read on a connection of our own, so Qt's event handling is
// left alone, and arrive on the main thread through a socket notifier.
// Raw events cover this program's own windows and menus too.
class XInputMouseMonitor : public MouseMonitor, public PrimarySelectionWatch {
public:
    // Connects to the display named by DISPLAY. Without a display, or without XInput 2.1, the
    // monitor stays inert: monitors are accepted and never called.
    XInputMouseMonitor();
    ~XInputMouseMonitor() override;

    XInputMouseMonitor(const XInputMouseMonitor&) = delete;
    XInputMouseMonitor& operator=(const XInputMouseMonitor&) = delete;

    // Whether the display delivers raw button events (XInput 2.1 or later).
    bool hasRawButtonEvents() const { return xinputOpcode_ >= 0; }

    std::optional<Token> addMonitor(MouseEventKind kind, std::function<void()> handler) override;
    void removeMonitor(Token token) override;

    // Reports every new owner of the PRIMARY selection (and its loss) on this same connection.
    // One connection delivers events in the order the server saw them, so a selection made by
    // a quick drag can never seem to come before the press that began it, as it could when
    // the change came through Qt's own connection. Returns false without XFixes; an empty
    // handler stops the reports.
    bool watchPrimarySelection(std::function<void()> onChange) override;

private:
    struct Monitor {
        MouseEventKind kind;
        std::function<void()> handler;
    };

    bool negotiateXInput();
    void selectRawButtonEvents(bool wanted);
    void readPointerMapping();
    void negotiateXFixes();
    void readEvents();
    void handleRawButton(int evtype, int physicalButton);
    void dispatch(MouseEventKind kind);

    _XDisplay* display_ = nullptr;
    int xinputOpcode_ = -1;
    int xfixesEventBase_ = -1;
    std::function<void()> primarySelectionChanged_;
    bool selected_ = false;
    std::vector<unsigned char> pointerMapping_; // physical button - 1 -> logical button
    std::unique_ptr<QSocketNotifier> notifier_;
    std::map<Token, Monitor> monitors_;
    Token nextToken_ = 1;
};

} // namespace stamplet
