#pragma once

#include "core/ParsedEpoch.h"

#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// The recognizer and the display text written the plain way, and apart from the program's code:
// each format tried in turn on the trimmed text, characters decoded and upper-cased by the C
// library, numbers read by the standard library, and the calendar from std::chrono. The tests
// and the fuzz target hold the fast EpochParser and isoString to exactly these answers over
// many generated texts and instants.
namespace ReferenceEpochParser {

std::optional<ParsedEpoch> parse(std::string_view text);

std::string isoString(const ParsedEpoch& parsed);

std::string isoStringWithOffset(const ParsedEpoch& parsed, int offsetSeconds);

} // namespace ReferenceEpochParser

} // namespace stamplet
