/*
 * Turns each text into one output line, as plain text or JSON, so the lines answer the texts in
 * order. decode() bounds the text, hands it to EpochParser and passes the result to
 * writeRecognised() or writeUnrecognised(), which both go to writeJson() for JSON. decodeLines()
 * feeds decode() from a stream and flushes the output after each block read. Texts that were not
 * recognised are counted for allRecognised().
 */
#include "app/cli/DecodeCommand.h"

#include "app/cli/JsonText.h"
#include "app/cli/LineInput.h"
#include "core/EpochParser.h"
#include "core/TimeTexts.h"
#include "core/UnicodeWhitespace.h"

#include <charconv>
#include <cstring>

namespace stamplet {

namespace {

// The longest text line: local time with offset, a tab and the longest kind identifier.
constexpr std::size_t maxTextLineLength = maxIsoStringWithOffsetLength + 1 + 32 + 1;

void appendNumber(std::string& out, std::int64_t value) {
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so to_chars cannot run
    // out of room and its error code needs no check.
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

void appendIso(std::string& out, const ParsedEpoch& parsed) {
    char text[maxIsoStringLength];
    out.append(text, writeIsoString(parsed, text));
}

} // namespace

DecodeCommand::DecodeCommand(BufferedOutput& out, Options options, const TimeZoneSource& zone)
    : out_(out), options_(options), zone_(zone) {}

void DecodeCommand::decode(std::string_view text) {
    // Whitespace around the value is what the recognizer trims, and costs nothing to keep; the
    // bound applies to the text between.
    if (text.size() > maxTextBytes)
        text = UnicodeWhitespace::trim(text);
    // Measured again, since trimming may have brought the text within the bound. A value still too
    // long is passed on as nothing rather than cut short, because its beginning alone could read
    // as a different timestamp.
    if (text.size() > maxTextBytes) {
        writeUnrecognised(std::nullopt);
        return;
    }
    if (const auto parsed = EpochParser::parse(text))
        writeRecognised(text, *parsed);
    else
        writeUnrecognised(text);
}

std::size_t DecodeCommand::writeLocal(const ParsedEpoch& parsed, char* out) const {
    // writeInZone() needs an offset to fill, but the text form has no use for it.
    LocalOffset offset;
    return TimeTexts::writeInZone(parsed, zone_, out, offset);
}

void DecodeCommand::writeRecognised(std::string_view text, const ParsedEpoch& parsed) {
    if (options_.format == Format::json) {
        writeJson(text, &parsed);
        return;
    }
    // The line is built directly in the output's buffer: reserve() gets room for the longest line,
    // and commit() takes the length really written.
    char* line = out_.reserve(maxTextLineLength);
    std::size_t length = options_.local ? writeLocal(parsed, line) : writeIsoString(parsed, line);
    if (options_.kind) {
        const std::string_view kind = kindIdentifier(parsed.kind);
        line[length++] = '\t';
        std::memcpy(line + length, kind.data(), kind.size());
        length += kind.size();
    }
    line[length++] = '\n';
    out_.commit(length);
}

void DecodeCommand::writeUnrecognised(std::optional<std::string_view> text) {
    ++unrecognisedCount_;
    if (options_.format == Format::json)
        writeJson(text, nullptr);
    else
        out_.append('\n');
}

// {"input":"1700000000","recognised":true,"kind":"unix-seconds","utc":"2023-11-14T22:13:20Z",
//  "epochMilliseconds":1700000000000,"local":"2023-11-14T23:13:20+01:00","zone":"CET",
//  "otherReadings":[{"kind":...,"utc":...,"epochMilliseconds":...}]}
// A text longer than maxTextBytes shows only its value without the whitespace around it, and
// one whose value is longer still has "input":null.
void DecodeCommand::writeJson(std::optional<std::string_view> text, const ParsedEpoch* parsed) {
    line_.clear();
    line_ += "{\"input\":";
    if (text)
        JsonText::appendQuoted(line_, *text);
    else
        line_ += "null";
    if (parsed == nullptr) {
        line_ += ",\"recognised\":false}\n";
        out_.append(line_);
        return;
    }
    line_ += ",\"recognised\":true,\"kind\":\"";
    line_ += kindIdentifier(parsed->kind);
    line_ += "\",\"utc\":\"";
    appendIso(line_, *parsed);
    line_ += "\",\"epochMilliseconds\":";
    appendNumber(line_, displayedMilliseconds(*parsed));
    // Filled by writeInZone(), so offset.name() may be read only after that call.
    LocalOffset offset;
    char local[TimeTexts::maxInZoneLength];
    const std::size_t localLength = TimeTexts::writeInZone(*parsed, zone_, local, offset);
    line_ += ",\"local\":\"";
    line_.append(local, localLength);
    line_ += "\",\"zone\":";
    JsonText::appendQuoted(line_, offset.name());
    line_ += ",\"otherReadings\":[";
    bool first = true;
    for (const OtherReading& other : parsed->otherReadings()) {
        // Wrapped as a ParsedEpoch so that appendIso() and displayedMilliseconds() treat it like
        // the main reading.
        const ParsedEpoch reading{other.date, true, other.kind};
        // The comma goes before each object but the first, so no other readings give [] and two
        // give [{...},{...}].
        line_ += first ? "{\"kind\":\"" : ",{\"kind\":\"";
        first = false;
        line_ += kindIdentifier(other.kind);
        line_ += "\",\"utc\":\"";
        appendIso(line_, reading);
        line_ += "\",\"epochMilliseconds\":";
        appendNumber(line_, displayedMilliseconds(reading));
        line_ += '}';
    }
    line_ += "]}\n";
    out_.append(line_);
}

bool DecodeCommand::decodeLines(std::istream& in) {
    LineInput input(maxTextBytes);
    const bool readOk = input.forEach(
        in,
        [this](std::optional<std::string_view> text) {
            // A line too long even without its outer whitespace comes as nothing and still gets
            // its output line.
            if (text)
                decode(*text);
            else
                writeUnrecognised(std::nullopt);
        },
        [this] { return out_.flush(); });
    // Copied because input, which holds the reason, ends with this call.
    readFailure_ = input.failure();
    return readOk;
}

} // namespace stamplet
