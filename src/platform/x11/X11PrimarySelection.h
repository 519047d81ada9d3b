#pragma once

#include "core/ports/SelectionReader.h"

namespace stamplet {

class X11SelectionConnection;
class XInputMouseMonitor;

// The X11 PRIMARY selection. Reads go through our own selection connection, bounded and never
// waiting for the owner. Its changes are reported on the connection that reports the mouse
// buttons, so that a press and the selection it starts arrive in the server's order; where that
// connection cannot report them, the selection connection's own XFixes notices are used.
class X11PrimarySelection : public SelectionReader {
public:
    // Both must outlive the selection.
    X11PrimarySelection(XInputMouseMonitor& events, X11SelectionConnection& reads);
    ~X11PrimarySelection() override;

    X11PrimarySelection(const X11PrimarySelection&) = delete;
    X11PrimarySelection& operator=(const X11PrimarySelection&) = delete;

    void readSelectedText(TextHandler handler) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    XInputMouseMonitor& events_;
    X11SelectionConnection& reads_;
};

} // namespace stamplet
