#include "core/EpochKind.h"

#include <array>
#include <cstddef>

namespace stamplet {

namespace {

struct KindNames {
    EpochKind kind;
    std::string_view name;       // for people
    std::string_view identifier; // for programs
};

// One row per kind, in the order of the enumeration.
constexpr std::array<KindNames, 12> kindNames = {{
    {EpochKind::unixSeconds, "Unix seconds", "unix-seconds"},
    {EpochKind::unixSecondsWithFraction, "Unix seconds with a fraction", "unix-seconds-fraction"},
    {EpochKind::unixMilliseconds, "Unix milliseconds", "unix-milliseconds"},
    {EpochKind::unixMicroseconds, "Unix microseconds", "unix-microseconds"},
    {EpochKind::objectId, "Object id", "object-id"},
    {EpochKind::ulid, "ULID", "ulid"},
    {EpochKind::uuidVersion1, "UUID version 1", "uuid-v1"},
    {EpochKind::uuidVersion6, "UUID version 6", "uuid-v6"},
    {EpochKind::uuidVersion7, "UUID version 7", "uuid-v7"},
    {EpochKind::snowflakeTwitter, "Snowflake id (Twitter epoch)", "snowflake-twitter"},
    {EpochKind::unixNanoseconds, "Unix nanoseconds", "unix-nanoseconds"},
    {EpochKind::snowflakeDiscord, "Snowflake id (Discord epoch)", "snowflake-discord"},
}};

// Every row in the place of its kind, and the last kind in the last row.
constexpr bool everyKindInItsRow() {
    for (std::size_t row = 0; row < kindNames.size(); ++row)
        if (static_cast<std::size_t>(kindNames[row].kind) != row)
            return false;
    return static_cast<std::size_t>(EpochKind::snowflakeDiscord) + 1 == kindNames.size();
}

static_assert(everyKindInItsRow(), "a new EpochKind needs its row in kindNames, in order");

const KindNames* namesOf(EpochKind kind) {
    const auto row = static_cast<std::size_t>(kind);
    return row < kindNames.size() ? &kindNames[row] : nullptr;
}

} // namespace

std::string_view kindName(EpochKind kind) {
    const KindNames* names = namesOf(kind);
    return names != nullptr ? names->name : "Unknown";
}

std::string_view kindIdentifier(EpochKind kind) {
    const KindNames* names = namesOf(kind);
    return names != nullptr ? names->identifier : "unknown";
}

} // namespace stamplet
