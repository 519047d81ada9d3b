#pragma once

#include "core/ports/TimeZoneSource.h"
#include "platform/posix/PosixTimeZoneRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace stamplet {

// One time zone as a table of the instants at which its offset changes, and the rule that goes
// on from the last of them (a zone file's contents, RFC 8536). The rule's changes up to 2100 are
// written into the table when the zone is made, so that every instant Stamplet shows is one
// binary search; later instants ask the rule. Immutable, so it may be shared between threads.
class ZoneRules final : public TimeZoneSource {
public:
    struct Transition {
        std::int64_t at;    // from this instant on...
        LocalOffset offset; // ...this offset applies
    };

    // `transitions` in ascending order of `at`; `beforeFirst` applies before the first of them
    // (and at all times when there are none), `rule` after the last.
    ZoneRules(std::string name, LocalOffset beforeFirst, const std::vector<Transition>& transitions,
              std::optional<PosixTimeZoneRule> rule);

    // A zone that is only a rule, as TZ may give it ("EST5EDT,M3.2.0,M11.1.0").
    static ZoneRules fromRule(std::string name, const PosixTimeZoneRule& rule);
    static ZoneRules utc();

    LocalOffset offsetAt(std::int64_t unixSeconds) const override;
    std::string zoneName() const override { return name_; }

    // Same offsets at the same instants, whatever the names (a zone file replaced by an
    // identical one changes nothing).
    bool sameRulesAs(const ZoneRules& other) const;

    // The first instant that the table does not answer: 2101-01-01T00:00:00Z.
    static constexpr std::int64_t tableEnd = 4133980800;

private:
    void append(std::int64_t at, const LocalOffset& offset);
    void writeRuleIntoTable();

    std::string name_;
    LocalOffset beforeFirst_;
    std::vector<std::int64_t> instants_;   // ascending; searched on their own
    std::vector<LocalOffset> offsetsFrom_; // the offset from each of those instants on
    std::optional<PosixTimeZoneRule> rule_;
    bool ruleBeforeTable_ = false; // a zone that is only a rule: the rule also answers before it
};

} // namespace stamplet
