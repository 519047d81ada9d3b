#include "app/cli/DecodeCommand.h"

#include "app/cli/BoundedLine.h"
#include "app/cli/JsonText.h"
#include "core/EpochParser.h"
#include "core/UnicodeWhitespace.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace stamplet {

namespace {

constexpr std::size_t readBlockSize = std::size_t{1} << 18;
// The longest text line: local time with offset, a tab and the longest kind identifier.
constexpr std::size_t maxTextLineLength = maxIsoStringWithOffsetLength + 1 + 32 + 1;

std::int64_t floorSeconds(std::int64_t milliseconds) {
    return milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
}

void appendNumber(std::string& out, std::int64_t value) {
    char digits[24];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, result.ptr);
}

// A line that ends in CR LF (from a file written on another system, or a network protocol) ends
// at the CR: the CR is part of the line end, not of the text.
std::string_view withoutLineEndCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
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
    const LocalOffset offset = zone_.offsetAt(floorSeconds(displayedMilliseconds(parsed)));
    return writeIsoStringWithOffset(parsed, offset.seconds, out);
}

void DecodeCommand::writeRecognised(std::string_view text, const ParsedEpoch& parsed) {
    if (options_.format == Format::json) {
        writeJson(text, &parsed);
        return;
    }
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
    const LocalOffset offset = zone_.offsetAt(floorSeconds(displayedMilliseconds(*parsed)));
    char local[maxIsoStringWithOffsetLength];
    line_ += ",\"local\":\"";
    line_.append(local, writeIsoStringWithOffset(*parsed, offset.seconds, local));
    line_ += "\",\"zone\":";
    JsonText::appendQuoted(line_, offset.name());
    line_ += ",\"otherReadings\":[";
    bool first = true;
    for (const OtherReading& other : parsed->otherReadings()) {
        const ParsedEpoch reading{other.date, true, other.kind};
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

// Standard input is read straight from its descriptor: a read returns as soon as some input is
// there, so lines typed or piped in slowly are answered at once instead of after a full block.
// Other streams (tests, files) go through their stream buffer.
std::size_t DecodeCommand::readBlock(std::istream& in, char* buffer, std::size_t capacity) {
    if (in.rdbuf() == std::cin.rdbuf()) {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, capacity);
            if (count >= 0)
                return static_cast<std::size_t>(count);
            if (errno != EINTR) {
                readFailure_ = std::strerror(errno);
                return 0;
            }
        }
    }
    const std::streamsize count = in.rdbuf()->sgetn(buffer, static_cast<std::streamsize>(capacity));
    return count > 0 ? static_cast<std::size_t>(count) : 0;
}

bool DecodeCommand::decodeLines(std::istream& in) {
    const auto block = std::make_unique_for_overwrite<char[]>(readBlockSize);
    BoundedLine unfinishedLine(maxTextBytes); // a line that runs past the end of a block
    for (;;) {
        const std::size_t count = readBlock(in, block.get(), readBlockSize);
        if (count == 0)
            break;
        std::string_view rest(block.get(), count);
        for (auto end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
            const std::string_view line = rest.substr(0, end);
            if (unfinishedLine.empty()) {
                decode(withoutLineEndCr(line));
            } else {
                unfinishedLine.append(line);
                decodeKept(unfinishedLine.text(), true);
                unfinishedLine.clear();
            }
            rest.remove_prefix(end + 1);
        }
        unfinishedLine.append(rest);
        if (!out_.flush())
            return true; // the write failure is the caller's to report; no use reading further
    }
    if (!unfinishedLine.empty())
        decodeKept(unfinishedLine.text(), false);
    return readFailure_.empty();
}

// A kept line ends in the CR before its LF only when it was kept to its end; a long line kept
// without its trailing whitespace has lost that CR already.
void DecodeCommand::decodeKept(std::optional<std::string_view> text, bool endedByLineFeed) {
    if (text)
        decode(endedByLineFeed ? withoutLineEndCr(*text) : *text);
    else
        writeUnrecognised(std::nullopt);
}

} // namespace stamplet
