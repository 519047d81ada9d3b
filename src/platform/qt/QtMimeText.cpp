/*
 * Decides whether clipboard or selection content may be read as text, and converts it to UTF-8 if
 * so.
 */
#include "platform/qt/QtMimeText.h"

#include "core/PasswordManagerHint.h"
#include "core/ports/TextLimits.h"

#include <QByteArray>
#include <QMimeData>

namespace stamplet::QtMimeText {

namespace {

bool isMarkedSecret(const QMimeData& data) {
    const QString hint =
        QString::fromLatin1(PasswordManagerHint::mimeType.data(),
                            static_cast<qsizetype>(PasswordManagerHint::mimeType.size()));
    if (!data.hasFormat(hint))
        return false;
    const QByteArray value = data.data(hint);
    return PasswordManagerHint::marksSecret(
        std::string_view(value.constData(), static_cast<std::size_t>(value.size())));
}

} // namespace

std::optional<std::string> readableText(const QMimeData* data) {
    // The secret mark is checked before the text is fetched, so marked content is refused without
    // its text being read.
    if (!data || isMarkedSecret(*data) || !data->hasText())
        return std::nullopt;
    const QByteArray utf8 = data->text().toUtf8();
    // The limit counts UTF-8 bytes, not characters: "é" takes two. Text of exactly the limit
    // passes.
    if (static_cast<std::size_t>(utf8.size()) > kMaxReadableTextBytes)
        return std::nullopt;
    return utf8.toStdString();
}

} // namespace stamplet::QtMimeText
