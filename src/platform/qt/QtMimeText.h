#pragma once

#include <optional>
#include <string>

class QMimeData;

namespace stamplet::QtMimeText {

// The plain text (UTF-8) of clipboard or selection content as Qt holds it, or nothing when there
// is no content, no text, a password-manager secret, or more than kMaxReadableTextBytes of text.
// Shared by the clipboard and the selection, so both apply the same rules.
std::optional<std::string> readableText(const QMimeData* data);

} // namespace stamplet::QtMimeText
