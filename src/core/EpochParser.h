#pragma once

#include "core/ParsedEpoch.h"
// Callers show what the recognizer finds, so its display text (isoString) comes with it.
#include "core/IsoText.h"

#include <optional>
#include <string_view>

namespace stamplet {

namespace EpochParser {

inline constexpr double minDate = 978307200.0;  // 2001-01-01T00:00:00Z
inline constexpr double maxDate = 4102444799.0; // 2099-12-31T23:59:59Z

// Crockford's base 32 as ULIDs use it: a character's position is its digit value.
inline constexpr std::string_view ulidAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";

// Recognises a timestamp or time-bearing identifier in UTF-8 text (any length, any bytes).
std::optional<ParsedEpoch> parse(std::string_view text);

} // namespace EpochParser

} // namespace stamplet
