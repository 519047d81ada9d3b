/*
 * Gives plain-text access to the clipboard and counts its changes. Qt's change signal moves the
 * counter, while reads and writes go straight to QClipboard and never touch it.
 */
#include "platform/qt/QtPasteboard.h"

#include <QClipboard>
#include <QMimeData>

namespace stamplet {

namespace {

// Password managers mark what they copy; such content must never be read as text.
bool isMarkedSecret(const QMimeData& data) {
    static const QString hint = QStringLiteral("x-kde-passwordManagerHint");
    return data.hasFormat(hint) && data.data(hint).trimmed() == "secret";
}

} // namespace

QtPasteboard::QtPasteboard(QClipboard* clipboard, QObject* parent)
    : QObject(parent), clipboard_(clipboard) {
    connect(clipboard_, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
        // PRIMARY changes come through the same signal and must not move the count.
        if (mode == QClipboard::Clipboard)
            ++changeCount_;
    });
}

std::optional<std::string> QtPasteboard::plainText() const {
    const QMimeData* data = clipboard_->mimeData(QClipboard::Clipboard);
    // No data, marked content and no text all give nullopt alike.
    if (!data || isMarkedSecret(*data) || !data->hasText())
        return std::nullopt;
    return data->text().toStdString();
}

void QtPasteboard::writePlainText(const std::string& text) {
    clipboard_->setText(QString::fromStdString(text), QClipboard::Clipboard);
}

} // namespace stamplet
