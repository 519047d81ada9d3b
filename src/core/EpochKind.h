#pragma once

#include "core/ports/Translator.h"

#include <cstdint>
#include <string_view>

namespace stamplet {

// What a recognised text was read as. The recognizer reports the first six groups; the last
// two only appear as other readings of a Snowflake-shaped number. Each kind has its row in the
// table of names in EpochKind.cpp, in the same order.
enum class EpochKind : std::uint8_t {
    unixSeconds,
    unixSecondsWithFraction,
    unixMilliseconds,
    unixMicroseconds,
    objectId,
    ulid,
    uuidVersion1,
    uuidVersion6,
    uuidVersion7,
    snowflakeTwitter,
    unixNanoseconds,
    snowflakeDiscord,
};

// For people: "Unix seconds", "UUID version 7", "Snowflake id (Twitter epoch)", in English;
// kindNameText is the same name to translate.
std::string_view kindName(EpochKind kind);
TranslatableText kindNameText(EpochKind kind);

// For programs (JSON, columns): "unix-seconds", "uuid-v7", "snowflake-twitter".
std::string_view kindIdentifier(EpochKind kind);

} // namespace stamplet
