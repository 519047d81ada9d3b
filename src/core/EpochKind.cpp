/*
 * Maps a timestamp kind to two fixed texts: a readable name with spaces, and a lowercase
 * hyphenated identifier. The two switches cover the same enumerators, so a new kind needs a case
 * in both. The returned views point at string literals and stay valid for the whole run.
 */
#include "core/EpochKind.h"

namespace stamplet {

std::string_view kindName(EpochKind kind) {
    switch (kind) {
    case EpochKind::unixSeconds:
        return "Unix seconds";
    case EpochKind::unixSecondsWithFraction:
        return "Unix seconds with a fraction";
    case EpochKind::unixMilliseconds:
        return "Unix milliseconds";
    case EpochKind::unixMicroseconds:
        return "Unix microseconds";
    case EpochKind::objectId:
        return "Object id";
    case EpochKind::ulid:
        return "ULID";
    case EpochKind::uuidVersion1:
        return "UUID version 1";
    case EpochKind::uuidVersion6:
        return "UUID version 6";
    case EpochKind::uuidVersion7:
        return "UUID version 7";
    case EpochKind::snowflakeTwitter:
        return "Snowflake id (Twitter epoch)";
    case EpochKind::unixNanoseconds:
        return "Unix nanoseconds";
    case EpochKind::snowflakeDiscord:
        return "Snowflake id (Discord epoch)";
    }
    // Reached only by a value without a case above, such as an integer cast to the enum. With no
    // default label, the compiler can warn when an enumerator is left out.
    return "Unknown";
}

// Written out by hand rather than derived from kindName: "Unix seconds with a fraction" is
// "unix-seconds-fraction" here.
std::string_view kindIdentifier(EpochKind kind) {
    switch (kind) {
    case EpochKind::unixSeconds:
        return "unix-seconds";
    case EpochKind::unixSecondsWithFraction:
        return "unix-seconds-fraction";
    case EpochKind::unixMilliseconds:
        return "unix-milliseconds";
    case EpochKind::unixMicroseconds:
        return "unix-microseconds";
    case EpochKind::objectId:
        return "object-id";
    case EpochKind::ulid:
        return "ulid";
    case EpochKind::uuidVersion1:
        return "uuid-v1";
    case EpochKind::uuidVersion6:
        return "uuid-v6";
    case EpochKind::uuidVersion7:
        return "uuid-v7";
    case EpochKind::snowflakeTwitter:
        return "snowflake-twitter";
    case EpochKind::unixNanoseconds:
        return "unix-nanoseconds";
    case EpochKind::snowflakeDiscord:
        return "snowflake-discord";
    }
    return "unknown";
}

} // namespace stamplet
