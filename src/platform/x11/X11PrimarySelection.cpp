#include "platform/x11/X11PrimarySelection.h"

#include "platform/qt/QtMimeText.h"
#include "platform/x11/PrimarySelectionWatch.h"

#include <QClipboard>
#include <QGuiApplication>
#include <utility>

namespace stamplet {

X11PrimarySelection::X11PrimarySelection(PrimarySelectionWatch& watch) : watch_(watch) {}

X11PrimarySelection::~X11PrimarySelection() {
    watch_.watchPrimarySelection({});
    QObject::disconnect(qtNotices_);
}

void X11PrimarySelection::readSelectedText(TextHandler handler) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        handler(std::nullopt);
        return;
    }
    handler(QtMimeText::readableText(clipboard->mimeData(QClipboard::Selection)));
}

void X11PrimarySelection::setChangeHandler(std::function<void()> handler) {
    QObject::disconnect(qtNotices_);
    if (!handler) {
        watch_.watchPrimarySelection({});
        return;
    }
    if (!watch_.watchPrimarySelection(handler))
        followQtNotices(std::move(handler));
}

void X11PrimarySelection::followQtNotices(std::function<void()> handler) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    // Qt learns of every new owner of PRIMARY from the X server, including an application that
    // selects again while it already owns the selection.
    qtNotices_ = QObject::connect(clipboard, &QClipboard::selectionChanged,
                                  [handler = std::move(handler)] { handler(); });
}

} // namespace stamplet
