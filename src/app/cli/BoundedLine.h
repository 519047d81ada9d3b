#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// One input line that arrives in parts, kept in bounded memory. A line of at most `bound` bytes
// is kept whole. Of a longer one only the text between the whitespace at its ends is kept (the
// whitespace the recognizer trims: ASCII and Unicode spaces), since that is all the recognizer
// reads: whitespace around a value costs nothing however much of it there is, and only the
// text between is held to the bound.
class BoundedLine {
public:
    explicit BoundedLine(std::size_t bound);

    // Adds the next part of the line.
    void append(std::string_view part);

    // No byte of the line has come yet.
    bool empty() const { return length_ == 0; }

    // Once the whole line has come: the line itself when it is at most `bound` bytes long, else
    // the text between its leading and trailing whitespace; nothing when that text is longer
    // than `bound`. Valid until the next append() or clear().
    std::optional<std::string_view> text();

    // Starts the next line.
    void clear();

private:
    void keepValue(std::string_view part);
    void keepCharacter(std::string_view character, bool isWhitespace);

    std::size_t bound_;
    std::size_t length_ = 0; // bytes of the line so far
    std::string whole_;      // the line while it is at most bound_ bytes
    // Past bound_: the value from its first non-whitespace character to its last one so far,
    // the whitespace after it (kept while value and whitespace fit in the bound), and the start
    // of a character that the next part completes.
    std::string value_;
    std::string trailingSpace_;
    bool trailingSpaceOverflowed_ = false;
    std::string partialCharacter_;
    bool tooLong_ = false;
};

} // namespace stamplet
