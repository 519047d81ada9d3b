#pragma once

#include "core/ports/Clipboard.h"

#include <QMetaObject>

class QClipboard;

namespace stamplet {

class X11SelectionConnection;

// The X11 CLIPBOARD selection. Reads go through our own selection connection, bounded and
// never waiting for the owner; the change count moves on each new owner the server announces
// through XFixes, this program included. Writes go through QClipboard, so that Qt answers
// other programs that paste what we copied.
class X11Clipboard : public Clipboard {
public:
    // Both must outlive the clipboard.
    X11Clipboard(X11SelectionConnection& selections, QClipboard* writer);
    ~X11Clipboard() override;

    X11Clipboard(const X11Clipboard&) = delete;
    X11Clipboard& operator=(const X11Clipboard&) = delete;

    std::int64_t changeCount() const override { return changeCount_; }
    void readPlainText(TextHandler handler) override;
    void writePlainText(const std::string& text) override;
    void setChangeHandler(std::function<void()> handler) override;

private:
    void onOwnerChanged();

    X11SelectionConnection& selections_;
    QClipboard* writer_;
    std::int64_t changeCount_ = 0;
    std::function<void()> changeHandler_;
    // Qt's own notice of a change, used only when the server has no XFixes.
    QMetaObject::Connection qtChanges_;
};

} // namespace stamplet
