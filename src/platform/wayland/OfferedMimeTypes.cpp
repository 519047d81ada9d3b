/*
 * Reduces the announced type names to one bit per known text type and a hint flag, then answers
 * the lowest set bit as the type to ask for.
 */
#include "platform/wayland/OfferedMimeTypes.h"

#include "core/PasswordManagerHint.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace stamplet {

namespace {

// Best first. A charset parameter is compared without regard to case ("charset=UTF-8").
constexpr std::array<std::string_view, 4> kTextTypes = {"text/plain;charset=utf-8", "text/plain",
                                                        "UTF8_STRING", "STRING"};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower() is undefined for most negative values, which a plain char can hold.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

void OfferedMimeTypes::add(std::string_view mimeType) {
    if (mimeType == PasswordManagerHint::mimeType) {
        hasHint_ = true;
        return;
    }
    // The first spelling wins; a second one in other letter case falls through to the exact
    // comparisons and matches none.
    if (!textTypes_.test(0) && equalsIgnoringCase(mimeType, kTextTypes[0])) {
        textTypes_.set(0);
        utf8Spelling_ = mimeType;
        return;
    }
    for (std::size_t i = 1; i < kTextTypes.size(); ++i) {
        if (mimeType == kTextTypes[i])
            textTypes_.set(i);
    }
}

std::optional<std::string> OfferedMimeTypes::textType() const {
    if (textTypes_.test(0))
        return utf8Spelling_;
    // If "STRING" and "text/plain" were announced, in either order, bits 3 and 1 are set and
    // "text/plain" is answered.
    for (std::size_t i = 1; i < kTextTypes.size(); ++i) {
        if (textTypes_.test(i))
            return std::string(kTextTypes[i]);
    }
    return std::nullopt;
}

} // namespace stamplet
