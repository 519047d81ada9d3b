#include "platform/qt/QtPrimarySelection.h"

#include "platform/qt/QtMimeText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <utility>

namespace stamplet {

QtPrimarySelection::QtPrimarySelection() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return;
    // Qt learns of every new owner of PRIMARY from the X server, including an application that
    // selects again while it already owns the selection.
    connection_ = QObject::connect(clipboard, &QClipboard::selectionChanged, [this] {
        if (handler_)
            handler_();
    });
}

QtPrimarySelection::~QtPrimarySelection() {
    QObject::disconnect(connection_);
}

void QtPrimarySelection::readSelectedText(TextHandler handler) {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) {
        handler(std::nullopt);
        return;
    }
    handler(QtMimeText::readableText(clipboard->mimeData(QClipboard::Selection)));
}

void QtPrimarySelection::setChangeHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
}

} // namespace stamplet
