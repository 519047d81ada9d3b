#pragma once

#include "core/ports/SelectionReader.h"

#include <QMetaObject>

namespace stamplet {

class PrimarySelectionWatch;

// The X11 PRIMARY selection: the text the user last selected with the mouse in any application,
// read through Qt. Its changes come from the given watch, which reports them on the connection
// that reports the mouse buttons, so that a press and the selection it starts arrive in the
// server's order; where it cannot (no XFixes), Qt's own notice of a new owner is used instead.
// The content is private: it is handed to the caller and never logged or kept.
class X11PrimarySelection : public SelectionReader {
public:
    explicit X11PrimarySelection(PrimarySelectionWatch& watch);
    ~X11PrimarySelection() override;

    X11PrimarySelection(const X11PrimarySelection&) = delete;
    X11PrimarySelection& operator=(const X11PrimarySelection&) = delete;

    // Answers at once from what Qt holds.
    void readSelectedText(TextHandler handler) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    void followQtNotices(std::function<void()> handler);

    PrimarySelectionWatch& watch_;
    QMetaObject::Connection qtNotices_;
};

} // namespace stamplet
