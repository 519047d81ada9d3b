#include "platform/posix/ZoneRules.h"

#include "core/CivilCalendar.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace stamplet {

namespace {

// A zone that is only a rule gets its table from this year on; before it the rule answers.
constexpr std::int64_t firstRuleYear = 1970;
constexpr std::int64_t secondsPerDay = 86400;

std::int64_t yearOf(std::int64_t unixSeconds) {
    return CivilCalendar::civilFromDays(CivilCalendar::floorDivide(unixSeconds, secondsPerDay))
        .year;
}

} // namespace

ZoneRules::ZoneRules(std::string name, LocalOffset beforeFirst,
                     const std::vector<Transition>& transitions,
                     std::optional<PosixTimeZoneRule> rule)
    : name_(std::move(name)), beforeFirst_(beforeFirst), rule_(std::move(rule)) {
    instants_.reserve(transitions.size());
    offsetsFrom_.reserve(transitions.size());
    for (const Transition& transition : transitions) {
        instants_.push_back(transition.at);
        offsetsFrom_.push_back(transition.offset);
    }
    writeRuleIntoTable();
}

ZoneRules ZoneRules::fromRule(std::string name, const PosixTimeZoneRule& rule) {
    ZoneRules zone(std::move(name), rule.standard(), {}, std::nullopt);
    zone.rule_ = rule;
    zone.ruleBeforeTable_ = true;
    zone.writeRuleIntoTable();
    return zone;
}

ZoneRules ZoneRules::utc() {
    LocalOffset utc;
    utc.setName("UTC");
    return ZoneRules("UTC", utc, {}, std::nullopt);
}

// A change to the offset already in effect is none; two changes at one instant leave the later.
void ZoneRules::append(std::int64_t at, const LocalOffset& offset) {
    if (!instants_.empty() && instants_.back() == at) {
        instants_.pop_back();
        offsetsFrom_.pop_back();
    }
    const LocalOffset& current = offsetsFrom_.empty() ? beforeFirst_ : offsetsFrom_.back();
    if (!offsetsFrom_.empty() && current == offset)
        return;
    instants_.push_back(at);
    offsetsFrom_.push_back(offset);
}

void ZoneRules::writeRuleIntoTable() {
    if (!rule_ || !rule_->hasDaylightSaving())
        return;
    const bool fromScratch = instants_.empty();
    const std::int64_t after =
        fromScratch ? std::numeric_limits<std::int64_t>::min() : instants_.back();
    // A year early, so that a change of the year after the last transition's, whose year by
    // standard time is still the earlier one, is not missed.
    const std::int64_t firstYear = fromScratch ? firstRuleYear : yearOf(after) - 1;
    for (std::int64_t year = firstYear; year <= yearOf(tableEnd); ++year) {
        for (const PosixTimeZoneRule::Change& change : rule_->changesIn(year)) {
            if (change.at > after && change.at < tableEnd)
                append(change.at, change.toDaylight ? rule_->daylight() : rule_->standard());
        }
    }
    if (fromScratch && !instants_.empty())
        beforeFirst_ = rule_->offsetAt(instants_.front() - 1);
}

LocalOffset ZoneRules::offsetAt(std::int64_t unixSeconds) const {
    if (rule_ && unixSeconds >= tableEnd)
        return rule_->offsetAt(unixSeconds);
    const auto next = std::upper_bound(instants_.begin(), instants_.end(), unixSeconds);
    if (next == instants_.begin()) {
        if (ruleBeforeTable_)
            return rule_->offsetAt(unixSeconds);
        return beforeFirst_;
    }
    return offsetsFrom_[static_cast<std::size_t>(next - instants_.begin()) - 1];
}

bool ZoneRules::sameRulesAs(const ZoneRules& other) const {
    return beforeFirst_ == other.beforeFirst_ && instants_ == other.instants_ &&
           offsetsFrom_ == other.offsetsFrom_ && rule_ == other.rule_ &&
           ruleBeforeTable_ == other.ruleBeforeTable_;
}

} // namespace stamplet
