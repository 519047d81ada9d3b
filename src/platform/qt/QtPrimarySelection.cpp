#include "platform/qt/QtPrimarySelection.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <utility>

namespace stamplet {

namespace {

// Password managers mark what they put on the selections; such text is never shown.
bool isMarkedSecret(const QMimeData& data) {
    return data.data(QStringLiteral("x-kde-passwordManagerHint")) == "secret";
}

} // namespace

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

std::optional<std::string> QtPrimarySelection::selectedText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection())
        return std::nullopt;
    const QMimeData* data = clipboard->mimeData(QClipboard::Selection);
    if (!data || !data->hasText() || isMarkedSecret(*data))
        return std::nullopt;
    return data->text().toStdString();
}

void QtPrimarySelection::setChangeHandler(std::function<void()> handler) {
    handler_ = std::move(handler);
}

} // namespace stamplet
