#pragma once

#include "core/ports/SelectionReader.h"
#include "platform/qt/QtPrimarySelection.h"

namespace stamplet {

class XInputMouseMonitor;

// The X11 PRIMARY selection, read through Qt, with its changes reported on the connection
// that reports the mouse buttons, so that a press and the selection it starts arrive in the
// server's order. Where that connection cannot report them (no XFixes), Qt's own notice of a
// new selection is used instead.
class X11PrimarySelection : public SelectionReader {
public:
    explicit X11PrimarySelection(XInputMouseMonitor& events);
    ~X11PrimarySelection() override;

    X11PrimarySelection(const X11PrimarySelection&) = delete;
    X11PrimarySelection& operator=(const X11PrimarySelection&) = delete;

    void readSelectedText(TextHandler handler) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    XInputMouseMonitor& events_;
    QtPrimarySelection reader_;
};

} // namespace stamplet
