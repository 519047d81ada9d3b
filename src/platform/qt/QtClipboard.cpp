/*
 * Turns QClipboard's change signal into a counter and a callback, and passes text reads through
 * the filter in QtMimeText.
 */
#include "platform/qt/QtClipboard.h"

#include "platform/qt/QtMimeText.h"

#include <QClipboard>
#include <utility>

namespace stamplet {

QtClipboard::QtClipboard(QClipboard* clipboard, QObject* parent)
    : QObject(parent), clipboard_(clipboard) {
    connect(clipboard_, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        // The signal also fires for the mouse selection, which must not move the count.
        if (mode != QClipboard::Clipboard)
            return;
        // Counted first, so a handler that asks for changeCount sees the new value.
        ++changeCount_;
        if (changeHandler_)
            changeHandler_();
    });
}

void QtClipboard::readPlainText(TextHandler handler) {
    handler(QtMimeText::readableText(clipboard_->mimeData(QClipboard::Clipboard)));
}

void QtClipboard::writePlainText(const std::string& text) {
    clipboard_->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

void QtClipboard::setChangeHandler(std::function<void()> handler) {
    changeHandler_ = std::move(handler);
}

} // namespace stamplet
