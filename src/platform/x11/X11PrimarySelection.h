#pragma once

#include "core/ports/SelectionReader.h"

namespace stamplet {

class PrimarySelectionWatch;
class X11SelectionConnection;

// The X11 PRIMARY selection: the text the user last selected with the mouse in any application.
// Reads go through our own selection connection, bounded and never waiting for the owner. Its
// changes come from the given watch, which reports them on the connection that reports the
// mouse buttons, so that a press and the selection it starts arrive in the server's order; where
// it cannot, the selection connection's own XFixes notices are used instead.
// The content is private: it is handed to the caller and never logged or kept.
class X11PrimarySelection : public SelectionReader {
public:
    // Both must outlive the selection.
    X11PrimarySelection(PrimarySelectionWatch& watch, X11SelectionConnection& reads);
    ~X11PrimarySelection() override;

    X11PrimarySelection(const X11PrimarySelection&) = delete;
    X11PrimarySelection& operator=(const X11PrimarySelection&) = delete;

    void readSelectedText(TextHandler handler) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    PrimarySelectionWatch& watch_;
    X11SelectionConnection& reads_;
};

} // namespace stamplet
