#include "core/EpochParser.h"

namespace stamplet {

std::optional<ParsedEpoch> EpochParser::parse(std::string_view /*text*/) { return std::nullopt; }

std::string isoString(const ParsedEpoch& /*parsed*/) { return {}; }

} // namespace stamplet
