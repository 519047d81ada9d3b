#include "core/SelectionText.h"

#include "core/UnicodeWhitespace.h"
#include "core/Utf8Text.h"

namespace stamplet::SelectionText {

std::size_t characterCount(std::string_view text) {
    std::size_t count = 0;
    while (!text.empty()) {
        text.remove_prefix(Utf8Text::first(text).length);
        ++count;
    }
    return count;
}

std::optional<std::string> candidate(std::string_view selection) {
    // The same trimming as the recognizer's, so what is counted is what gets recognised.
    const auto text = UnicodeWhitespace::trim(selection);
    if (characterCount(text) < minimumCharacters)
        return std::nullopt;
    return std::string(text);
}

} // namespace stamplet::SelectionText
