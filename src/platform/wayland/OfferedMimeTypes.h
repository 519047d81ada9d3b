#pragma once

#include <bitset>
#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// What one clipboard or selection offer says about itself: which of the plain-text types it
// provides, and whether a password manager marked it. Only those few types are remembered, so
// an offer listing thousands of types costs nothing.
class OfferedMimeTypes {
public:
    void add(std::string_view mimeType);

    // The type to ask for plain text, the best the offer has: UTF-8 text first, then the older
    // X11 names. Nothing when the offer has no text.
    std::optional<std::string> textType() const;

    bool carriesPasswordManagerHint() const { return hasHint_; }

    // Text in this type is Latin-1 and needs converting to UTF-8.
    static bool isLatin1(std::string_view mimeType) { return mimeType == "STRING"; }

private:
    std::bitset<4> textTypes_;
    // Asked for as the offer spells it: a source may compare the type exactly.
    std::string utf8Spelling_;
    bool hasHint_ = false;
};

} // namespace stamplet
