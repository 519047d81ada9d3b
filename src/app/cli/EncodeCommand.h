#pragma once

#include "app/cli/BufferedOutput.h"
#include "core/ports/Clock.h"
#include "core/ports/TextLimits.h"
#include "core/ports/TimeZoneSource.h"

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace stamplet {

// `stamplet encode`: the other way from decode. Writes one line per text: the instant of an
// ISO-8601 / RFC 3339 time (IsoTimeReader), or of "now", as a count of Unix seconds (or
// milliseconds, microseconds, nanoseconds) since 1970-01-01T00:00:00Z, truncated toward the past;
// or an empty line when the text is no such time. Texts that say no zone (a date alone, a time
// without Z or offset) are read in the zone given, or in UTC.
class EncodeCommand {
public:
    enum class Unit { seconds, milliseconds, microseconds, nanoseconds };

    // The same bound as decode's.
    static constexpr std::size_t maxTextBytes = kMaxReadableTextBytes;

    // The zone for texts without one: nothing for UTC. Zone and clock must outlive the command.
    EncodeCommand(BufferedOutput& out, Unit unit, const TimeZoneSource* zone, const Clock& clock);

    void encode(std::string_view text);
    // Encodes every line of the stream, read as decode reads its lines. Returns false when the
    // stream cannot be read, with the reason in readFailure().
    bool encodeLines(std::istream& in);

    bool allRecognised() const { return unrecognisedCount_ == 0; }
    const std::string& readFailure() const { return readFailure_; }

    // Seconds and nanoseconds of an instant as a count of `unit`, toward the past; exact for
    // any 64-bit count of seconds (a count of nanoseconds may not fit 64 bits itself).
    static std::string count(std::int64_t seconds, std::uint32_t nanoseconds, Unit unit);

private:
    void writeUnrecognised();

    BufferedOutput& out_;
    Unit unit_;
    const TimeZoneSource* zone_;
    const Clock& clock_;
    std::size_t unrecognisedCount_ = 0;
    std::string readFailure_;
};

} // namespace stamplet
