#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace stamplet {

// `stamplet decode`: writes one line per text, the text's ISO display form or an empty line
// when it is not a recognised timestamp. Output is collected in large blocks, so a million
// lines cost a few hundred writes rather than a million.
class DecodeCommand {
public:
    explicit DecodeCommand(std::ostream& out);

    void decode(std::string_view text);

    // Decodes every line of the stream. Lines end at LF, which is not part of the text; a
    // last line without LF is a text too. Returns false when the stream cannot be read.
    bool decodeLines(std::istream& in);

    // Writes what is still buffered. Returns false when the output cannot be written.
    bool flush();

    bool allRecognised() const { return unrecognisedCount == 0; }

private:
    std::size_t readBlock(std::istream& in, char* buffer, std::size_t capacity, bool& failed);

    std::ostream& out;
    std::string pendingOutput;
    std::size_t unrecognisedCount = 0;
    bool writeFailed = false;
};

} // namespace stamplet
