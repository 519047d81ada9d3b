#include "app/cli/BoundedLine.h"

#include "core/UnicodeWhitespace.h"
#include "core/Utf8Text.h"

#include <utility>

namespace stamplet {

namespace {

// The length of the run of ASCII whitespace (space, tab to carriage return) that starts the text.
std::size_t asciiWhitespaceRun(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size() &&
           (text[length] == ' ' || (text[length] >= '\t' && text[length] <= '\r')))
        ++length;
    return length;
}

// The text is the start of a valid UTF-8 sequence that more bytes could complete: a part of a
// line may end in the middle of a character.
bool couldBeCompleted(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        secondLow = lead == 0xE0 ? 0xA0 : 0x80;
        secondHigh = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        secondLow = lead == 0xF0 ? 0x90 : 0x80;
        secondHigh = lead == 0xF4 ? 0x8F : 0xBF;
    }
    if (text.size() >= length)
        return false;
    for (std::size_t index = 1; index < text.size(); ++index) {
        const auto byte = static_cast<unsigned char>(text[index]);
        const unsigned char low = index == 1 ? secondLow : 0x80;
        const unsigned char high = index == 1 ? secondHigh : 0xBF;
        if (byte < low || byte > high)
            return false;
    }
    return true;
}

} // namespace

BoundedLine::BoundedLine(std::size_t bound) : bound_(bound) {
    whole_.reserve(bound);
}

void BoundedLine::append(std::string_view part) {
    if (part.empty())
        return;
    const bool wasWhole = length_ <= bound_;
    length_ += part.size();
    if (length_ <= bound_) {
        whole_.append(part);
        return;
    }
    if (wasWhole) {
        keepValue(whole_);
        whole_.clear();
    }
    keepValue(part);
}

std::optional<std::string_view> BoundedLine::text() {
    if (length_ <= bound_)
        return std::string_view(whole_);
    // A character that the line ended in the middle of is bytes that are no character, and
    // no whitespace either.
    const std::string unfinished = std::exchange(partialCharacter_, {});
    for (std::size_t index = 0; index < unfinished.size(); ++index)
        keepCharacter(std::string_view(unfinished).substr(index, 1), false);
    if (tooLong_)
        return std::nullopt;
    return std::string_view(value_);
}

void BoundedLine::clear() {
    length_ = 0;
    whole_.clear();
    value_.clear();
    trailingSpace_.clear();
    trailingSpaceOverflowed_ = false;
    partialCharacter_.clear();
    tooLong_ = false;
}

// Keeps the characters of the next part of a line that is past the bound.
void BoundedLine::keepValue(std::string_view part) {
    // First the character that the previous part ended in the middle of, a byte at a time: it
    // may turn out to be no character at all, and its bytes then count on their own.
    while (!partialCharacter_.empty() && !part.empty()) {
        partialCharacter_ += part.front();
        part.remove_prefix(1);
        if (!couldBeCompleted(partialCharacter_))
            keepValue(std::exchange(partialCharacter_, {}));
    }
    while (!part.empty() && !tooLong_) {
        // Runs of ASCII whitespace that are not kept (before the value, or after it once they
        // no longer fit) are passed over at once: a line may hold megabytes of them.
        if (value_.empty() || trailingSpaceOverflowed_) {
            part.remove_prefix(asciiWhitespaceRun(part));
            if (part.empty())
                return;
        }
        const Utf8Text::Character character = Utf8Text::first(part);
        if (character.codePoint == Utf8Text::invalidCharacter && couldBeCompleted(part)) {
            partialCharacter_.assign(part);
            return;
        }
        keepCharacter(part.substr(0, character.length),
                      UnicodeWhitespace::contains(character.codePoint));
        part.remove_prefix(character.length);
    }
}

void BoundedLine::keepCharacter(std::string_view character, bool isWhitespace) {
    if (tooLong_)
        return;
    if (isWhitespace) {
        if (value_.empty())
            return; // before the value
        if (!trailingSpaceOverflowed_ &&
            value_.size() + trailingSpace_.size() + character.size() <= bound_) {
            trailingSpace_.append(character);
        } else {
            trailingSpaceOverflowed_ = true;
            trailingSpace_.clear();
        }
        return;
    }
    // Whitespace that no longer fitted is now inside the value, which is therefore too long.
    if (trailingSpaceOverflowed_) {
        tooLong_ = true;
        return;
    }
    value_ += trailingSpace_;
    trailingSpace_.clear();
    value_ += character;
    tooLong_ = value_.size() > bound_;
}

} // namespace stamplet
