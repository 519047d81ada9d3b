#pragma once

#include "app/cli/BufferedOutput.h"
#include "core/ParsedEpoch.h"
#include "core/ports/TextLimits.h"
#include "core/ports/TimeZoneSource.h"

#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// `stamplet decode`: writes one line per text. In text form that is the text's ISO display form
// (or its time in the zone with --local or --zone, followed by a tab and its kind with --kind),
// or an empty line when it is not a recognised timestamp. In JSON form it is one object per text,
// whose local time is the zone's.
class DecodeCommand {
public:
    enum class Format { text, json };

    struct Options {
        Format format = Format::text;
        bool local = false; // the text form is the time in the zone given, not UTC
        bool kind = false;
    };

    // The same bound as for clipboard and selection texts. A longer text or input line is
    // decoded from its value without the whitespace around it (which may be of any length and
    // is never kept), and is not recognised when that value is longer than the bound too.
    static constexpr std::size_t maxTextBytes = kMaxReadableTextBytes;

    DecodeCommand(BufferedOutput& out, Options options, const TimeZoneSource& zone);

    void decode(std::string_view text);

    // Decodes every line of the stream. Lines end at LF, which is not part of the text, nor is
    // a CR right before it; a last line without LF is a text too, kept as it is. Returns false when
    // the stream cannot be read, with the reason in readFailure().
    bool decodeLines(std::istream& in);

    bool allRecognised() const { return unrecognisedCount_ == 0; }
    const std::string& readFailure() const { return readFailure_; }

private:
    void writeRecognised(std::string_view text, const ParsedEpoch& parsed);
    void writeUnrecognised(std::optional<std::string_view> text);
    void writeJson(std::optional<std::string_view> text, const ParsedEpoch* parsed);
    std::size_t writeLocal(const ParsedEpoch& parsed, char* out) const;

    BufferedOutput& out_;
    Options options_;
    const TimeZoneSource& zone_;
    std::string line_; // a JSON line being built, kept to reuse its storage
    std::size_t unrecognisedCount_ = 0;
    std::string readFailure_;
};

} // namespace stamplet
