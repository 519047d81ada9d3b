#pragma once

#include <string_view>

namespace stamplet::PasswordManagerHint {

// Password managers offer this extra format next to what they copy or select.
inline constexpr std::string_view mimeType = "x-kde-passwordManagerHint";

// True when the hint's value marks the content as a secret: "secret", with any white space or
// line break around it, as some managers end it with a newline. Such content is never read.
bool marksSecret(std::string_view hintValue);

} // namespace stamplet::PasswordManagerHint
