/*
 * Gives each epoch kind its two names, one to translate for people and one fixed for programs,
 * from a single constant table. The enumerator's numeric value is the row index, so a lookup needs
 * no search, and a compile-time check holds table and enumeration to the same order. The public
 * functions share one bounds-checked lookup and supply their own fallback when it finds no row.
 */
#include "core/EpochKind.h"

#include "core/ports/Translator.h"

#include <array>
#include <cstddef>

namespace stamplet {

namespace {

struct KindNames {
    EpochKind kind;
    TranslatableText name;       // for people
    std::string_view identifier; // for programs
};

// One row per kind, in the order of the enumeration.
constexpr std::array<KindNames, 12> kindNames = {{
    {EpochKind::unixSeconds, STAMPLET_TRANSLATE_NOOP("EpochKind", "Unix seconds"), "unix-seconds"},
    {EpochKind::unixSecondsWithFraction,
     STAMPLET_TRANSLATE_NOOP("EpochKind", "Unix seconds with a fraction"), "unix-seconds-fraction"},
    {EpochKind::unixMilliseconds, STAMPLET_TRANSLATE_NOOP("EpochKind", "Unix milliseconds"),
     "unix-milliseconds"},
    {EpochKind::unixMicroseconds, STAMPLET_TRANSLATE_NOOP("EpochKind", "Unix microseconds"),
     "unix-microseconds"},
    {EpochKind::objectId, STAMPLET_TRANSLATE_NOOP("EpochKind", "Object id"), "object-id"},
    {EpochKind::ulid, STAMPLET_TRANSLATE_NOOP("EpochKind", "ULID"), "ulid"},
    {EpochKind::uuidVersion1, STAMPLET_TRANSLATE_NOOP("EpochKind", "UUID version 1"), "uuid-v1"},
    {EpochKind::uuidVersion6, STAMPLET_TRANSLATE_NOOP("EpochKind", "UUID version 6"), "uuid-v6"},
    {EpochKind::uuidVersion7, STAMPLET_TRANSLATE_NOOP("EpochKind", "UUID version 7"), "uuid-v7"},
    {EpochKind::snowflakeTwitter,
     STAMPLET_TRANSLATE_NOOP("EpochKind", "Snowflake id (Twitter epoch)"), "snowflake-twitter"},
    {EpochKind::unixNanoseconds, STAMPLET_TRANSLATE_NOOP("EpochKind", "Unix nanoseconds"),
     "unix-nanoseconds"},
    {EpochKind::snowflakeDiscord,
     STAMPLET_TRANSLATE_NOOP("EpochKind", "Snowflake id (Discord epoch)"), "snowflake-discord"},
}};

// Every row in the place of its kind, and the last kind in the last row.
constexpr bool everyKindInItsRow() {
    // Rows missing at the end of the initialiser would be value-initialised to kind 0, so they
    // fail this comparison too.
    for (std::size_t row = 0; row < kindNames.size(); ++row)
        if (static_cast<std::size_t>(kindNames[row].kind) != row)
            return false;
    // The last enumerator is named by hand: snowflakeDiscord is 11, and 11 + 1 matches the 12
    // rows.
    return static_cast<std::size_t>(EpochKind::snowflakeDiscord) + 1 == kindNames.size();
}

static_assert(everyKindInItsRow(), "a new EpochKind needs its row in kindNames, in order");

// Null for a value outside the enumeration, such as 12 cast to EpochKind; callers must test for
// it. Otherwise the pointer is into the constant table and stays valid for the whole run.
const KindNames* namesOf(EpochKind kind) {
    const auto row = static_cast<std::size_t>(kind);
    return row < kindNames.size() ? &kindNames[row] : nullptr;
}

constexpr TranslatableText unknownKind = STAMPLET_TRANSLATE_NOOP("EpochKind", "Unknown");

} // namespace

TranslatableText kindNameText(EpochKind kind) {
    const KindNames* names = namesOf(kind);
    return names != nullptr ? names->name : unknownKind;
}

// Takes the source text of the translatable name, so the "Unknown" fallback applies here as well.
std::string_view kindName(EpochKind kind) {
    return kindNameText(kind).source;
}

std::string_view kindIdentifier(EpochKind kind) {
    const KindNames* names = namesOf(kind);
    return names != nullptr ? names->identifier : "unknown";
}

} // namespace stamplet
