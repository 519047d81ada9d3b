#include "core/TrayState.h"

#include <utility>

namespace stamplet {

namespace {

// A space, U+2713 CHECK MARK, a space, "copied": 11 bytes in UTF-8.
constexpr const char* copiedTitle = " \u2713 copied";

} // namespace

TrayState TrayState::empty() {
    return {};
}

TrayState TrayState::showing(std::string valueText, Details details) {
    return {Kind::Value, std::move(valueText), std::move(details)};
}

TrayState TrayState::copied(std::string copiedValueText, Details details) {
    return {Kind::Copied, std::move(copiedValueText), std::move(details)};
}

std::string TrayState::title() const {
    return kind == Kind::Copied ? std::string(copiedTitle) : valueTitle();
}

std::string TrayState::valueTitle() const {
    // The space sets the text off from the icon before it.
    return kind == Kind::Empty || valueText.empty() ? std::string() : " " + valueText;
}

} // namespace stamplet
