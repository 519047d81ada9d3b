#pragma once

#include "app/cli/BoundedLine.h"

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// The texts of an input stream, one a line, as the commands read them. Lines end at LF, which
// is not part of the text, nor is a CR right before it; a last line without LF is a text too,
// kept as it is. A line longer than the bound is kept as BoundedLine keeps it (its value
// without the whitespace around it), and when even that is too long it comes as nothing.
//
// Standard input is read straight from its descriptor: a read returns as soon as some input is
// there, so lines typed or piped in slowly are answered at once instead of after a full block.
// Other streams (tests, files) go through their stream buffer.
class LineInput {
public:
    explicit LineInput(std::size_t maxTextBytes) : maxTextBytes_(maxTextBytes) {}

    // Calls onText(std::optional<std::string_view>) for each line, and keepGoing() after each
    // block read: when it answers false (the output failed), reading stops. Returns false when
    // the stream cannot be read, with the reason in failure().
    template <class OnText, class KeepGoing>
    bool forEach(std::istream& in, OnText&& onText, KeepGoing&& keepGoing);

    const std::string& failure() const { return failure_; }

private:
    static constexpr std::size_t blockSize = std::size_t{1} << 18;

    std::size_t readBlock(std::istream& in, char* buffer, std::size_t capacity);

    // A line that ends in CR LF (from a file written on another system, or a network protocol)
    // ends at the CR: the CR is part of the line end, not of the text.
    static std::string_view withoutLineEndCr(std::string_view line) {
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }

    std::size_t maxTextBytes_;
    std::string failure_;
};

template <class OnText, class KeepGoing>
bool LineInput::forEach(std::istream& in, OnText&& onText, KeepGoing&& keepGoing) {
    const auto block = std::make_unique_for_overwrite<char[]>(blockSize);
    BoundedLine unfinishedLine(maxTextBytes_); // a line that runs past the end of a block
    // A kept line ends in the CR before its LF only when it was kept to its end; a long line
    // kept without its trailing whitespace has lost that CR already.
    auto kept = [&onText](std::optional<std::string_view> text, bool endedByLineFeed) {
        if (text && endedByLineFeed)
            text = withoutLineEndCr(*text);
        onText(text);
    };
    for (;;) {
        const std::size_t count = readBlock(in, block.get(), blockSize);
        if (count == 0)
            break;
        std::string_view rest(block.get(), count);
        for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            const std::string_view line = rest.substr(0, end);
            if (unfinishedLine.empty()) {
                onText(std::optional<std::string_view>(withoutLineEndCr(line)));
            } else {
                unfinishedLine.append(line);
                kept(unfinishedLine.text(), true);
                unfinishedLine.clear();
            }
            rest.remove_prefix(end + 1);
        }
        unfinishedLine.append(rest);
        if (!keepGoing())
            return true; // the write failure is the caller's to report; no use reading further
    }
    if (!unfinishedLine.empty())
        kept(unfinishedLine.text(), false);
    return failure_.empty();
}

} // namespace stamplet
