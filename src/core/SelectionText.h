#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stamplet::SelectionText {

// Selections shorter than this, after trimming, are never offered to the recognizer: the
// shortest recognised form (ten digits of Unix seconds) has exactly this many characters.
inline constexpr std::size_t minimumCharacters = 10;

// The number of characters the user sees, approximated by the number of Unicode code points
// (an invalid byte counts as one). Combining sequences therefore count a little high, which
// only lets a few more non-timestamps reach the recognizer, which refuses them.
std::size_t characterCount(std::string_view text);

// The selection without white space and line breaks at either end, when what is left has at
// least `minimumCharacters` characters; else nothing.
std::optional<std::string> candidate(std::string_view selection);

} // namespace stamplet::SelectionText
