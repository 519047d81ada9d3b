/*
 * Counts clipboard owner changes and passes them on, from one of two sources picked at
 * construction; reads and writes take separate paths.
 */
#include "platform/x11/X11Clipboard.h"

#include "platform/x11/X11SelectionConnection.h"

#include <QClipboard>
#include <QString>
#include <utility>

namespace stamplet {

X11Clipboard::X11Clipboard(X11SelectionConnection& selections, QClipboard* writer)
    : selections_(selections), writer_(writer) {
    if (selections_.watchOwner(X11Selection::Clipboard, [this] { onOwnerChanged(); }))
        return;
    qtChanges_ = QObject::connect(writer_, &QClipboard::changed, [this](QClipboard::Mode mode) {
        if (mode == QClipboard::Clipboard)
            onOwnerChanged();
    });
}

X11Clipboard::~X11Clipboard() {
    QObject::disconnect(qtChanges_);
    // The watch's callback captures this object and the connection outlives it, so the empty
    // handler must replace that callback here.
    selections_.watchOwner(X11Selection::Clipboard, {});
}

void X11Clipboard::onOwnerChanged() {
    ++changeCount_;
    if (changeHandler_) {
        // Runs a copy, because a handler that calls setChangeHandler would otherwise destroy the
        // function while it is still executing.
        const auto handler = changeHandler_;
        handler();
    }
}

void X11Clipboard::readPlainText(TextHandler handler) {
    selections_.readText(X11Selection::Clipboard, std::move(handler));
}

void X11Clipboard::writePlainText(const std::string& text) {
    writer_->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

void X11Clipboard::setChangeHandler(std::function<void()> handler) {
    changeHandler_ = std::move(handler);
}

} // namespace stamplet
