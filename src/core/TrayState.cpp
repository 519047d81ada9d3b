#include "core/TrayState.h"

#include "core/Translation.h"

#include <utility>

namespace stamplet {

namespace {

// A space, U+2713 CHECK MARK, a space, then "copied": 11 bytes in UTF-8 in English. Only the
// word is translated; the mark and the spaces set it off from the icon in every language.
constexpr const char* checkMark = " \u2713 ";
//: The tray item's text for a second after a click copied its value, after a check mark
constexpr TranslatableText copiedWord = STAMPLET_TRANSLATE_NOOP("TrayState", "copied");

} // namespace

TrayState TrayState::empty() {
    return {};
}

TrayState TrayState::showing(std::string valueText, Details details) {
    return {Kind::Value, std::move(valueText), std::move(details), {}};
}

TrayState TrayState::copied(std::string copiedValueText, Details details,
                            const Translator& translator) {
    return {Kind::Copied, std::move(copiedValueText), std::move(details),
            checkMark + Translation::text(translator, copiedWord)};
}

std::string TrayState::title() const {
    return kind == Kind::Copied ? confirmation : valueTitle();
}

std::string TrayState::valueTitle() const {
    // The space sets the text off from the icon before it.
    return kind == Kind::Empty || valueText.empty() ? std::string() : " " + valueText;
}

} // namespace stamplet
