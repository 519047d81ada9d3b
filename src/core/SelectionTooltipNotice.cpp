/*
 * Picks the setup hint, the translated notice or the English reason, in that order, and cuts the
 * reason down to one capitalised sentence.
 */
#include "core/SelectionTooltipNotice.h"

#include "core/Translation.h"

namespace stamplet::SelectionTooltipNotice {

namespace {

constexpr std::string_view programPrefix = "Stamplet: ";

// Bytes of a multi-byte UTF-8 character fall outside this range, so such a first letter stays
// intact.
bool isAsciiLower(char c) {
    return c >= 'a' && c <= 'z';
}

} // namespace

std::string line(const SelectionTooltipSupport& support, const std::string& setupHint,
                 const Translator& translator) {
    if (support.available)
        return setupHint;
    if (support.notice.source != nullptr)
        return Translation::text(translator, support.notice);
    return shortReason(support.reason);
}

std::string shortReason(std::string_view reason) {
    if (reason.substr(0, programPrefix.size()) == programPrefix)
        reason.remove_prefix(programPrefix.size());
    if (const auto semicolon = reason.find("; "); semicolon != std::string_view::npos)
        reason = reason.substr(0, semicolon);
    // Trailing stops go so that the one added below stands alone: "no display.; it stays off."
    // becomes "No display."
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' '))
        reason.remove_suffix(1);
    // This also guards the call of front() below, which needs a non-empty text.
    if (reason.empty())
        return "The selection tooltip cannot work in this session.";
    std::string text(reason);
    if (isAsciiLower(text.front()))
        text.front() = static_cast<char>(text.front() - 'a' + 'A');
    return text + '.';
}

} // namespace stamplet::SelectionTooltipNotice
