/*
 * Decodes the bytes of a compiled zone file into ZoneRules, or into nothing when a check fails.
 * TzifFile::parse reads a header, works out from its counts how long the data block is and, from
 * version 2 on, goes past that block to a second header and block. The closing rule lies behind
 * the data but is needed to build the result, so a copy of the ByteReader marks where the block
 * starts while the original moves on to the rule. The string views point into the caller's bytes,
 * which must stay alive during the call.
 */
#include "platform/posix/TzifFile.h"

#include <cstdint>
#include <vector>

namespace stamplet {

namespace {

constexpr std::string_view magic = "TZif";
constexpr std::size_t headerBytes = 44;
constexpr std::size_t maxTypes = 256;
// The newest offsets in use lie within a day of UTC; RFC 8536 bounds them to under 25 hours.
constexpr std::int32_t largestOffset = 25 * 3600;

// Big-endian fields from a cursor that never reads past the end: every take answers false
// when too few bytes are left.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : rest_(bytes) {}

    bool skip(std::size_t count) {
        if (rest_.size() < count)
            return false;
        rest_.remove_prefix(count);
        return true;
    }
    bool take(std::size_t count, std::string_view& into) {
        if (rest_.size() < count)
            return false;
        into = rest_.substr(0, count);
        rest_.remove_prefix(count);
        return true;
    }
    std::string_view rest() const { return rest_; }

private:
    std::string_view rest_;
};

std::uint64_t bigEndian(std::string_view bytes) {
    std::uint64_t value = 0;
    // The cast matters where char is signed: a byte of 0xFF would otherwise widen to all ones and
    // overwrite the bytes already gathered.
    for (const char byte : bytes)
        value = value << 8U | static_cast<unsigned char>(byte);
    return value;
}

std::int64_t signedBigEndian(std::string_view bytes) {
    const std::uint64_t value = bigEndian(bytes);
    const unsigned bits = 8U * static_cast<unsigned>(bytes.size());
    // A set top bit means a negative number in two's complement: FF FF F1 F0 reads as 4294963696,
    // and taking away 2^32 gives -3600. Eight bytes must not come here, because a shift by 64 is
    // undefined; the plain cast below handles them.
    if (bits < 64 && (value >> (bits - 1U)) != 0)
        return static_cast<std::int64_t>(value) - (std::int64_t{1} << bits);
    return static_cast<std::int64_t>(value);
}

struct Header {
    char version = 0;
    std::uint32_t isUtcCount = 0;
    std::uint32_t isStdCount = 0;
    std::uint32_t leapCount = 0;
    std::uint32_t timeCount = 0;
    std::uint32_t typeCount = 0;
    std::uint32_t charCount = 0;

    // The size of the data block that follows the header, with times of `timeBytes` bytes.
    std::uint64_t dataBytes(std::uint64_t timeBytes) const {
        // The products are 64 bits wide, so large 32-bit counts cannot wrap. With 4-byte times, 2
        // transitions, 2 types, 8 name bytes and no other entries, it is 8 + 2 + 12 + 8 = 30.
        return timeCount * timeBytes + timeCount + typeCount * std::uint64_t{6} + charCount +
               leapCount * (timeBytes + 4) + isStdCount + isUtcCount;
    }
};

std::optional<Header> readHeader(ByteReader& reader) {
    std::string_view bytes;
    if (!reader.take(headerBytes, bytes) || !bytes.starts_with(magic))
        return std::nullopt;
    Header header;
    header.version = bytes[4];
    std::uint32_t* counts[] = {&header.isUtcCount, &header.isStdCount, &header.leapCount,
                               &header.timeCount,  &header.typeCount,  &header.charCount};
    // The counts follow one another from byte 20 in the order of the array, so timeCount (i = 3)
    // is at bytes 32 to 35.
    for (std::size_t i = 0; i < std::size(counts); ++i)
        *counts[i] = static_cast<std::uint32_t>(bigEndian(bytes.substr(20 + 4 * i, 4)));
    // readData relies on there being at least one type, since it uses the first for early times. A
    // transition names its type in one byte, so more than 256 could not be reached.
    const bool countsFit = header.typeCount >= 1 && header.typeCount <= maxTypes &&
                           header.charCount >= 1 &&
                           (header.isUtcCount == 0 || header.isUtcCount == header.typeCount) &&
                           (header.isStdCount == 0 || header.isStdCount == header.typeCount);
    if (!countsFit)
        return std::nullopt;
    return header;
}

// The transitions, types and names of one data block (times of `timeBytes` bytes).
std::optional<ZoneRules> readData(ByteReader& reader, const Header& header, std::size_t timeBytes,
                                  std::optional<PosixTimeZoneRule> rule, std::string name) {
    std::string_view times, indices, types, names;
    // These takes must keep the file's order, as each starts where the one before ended.
    if (!reader.take(std::size_t{header.timeCount} * timeBytes, times) ||
        !reader.take(header.timeCount, indices) ||
        !reader.take(std::size_t{header.typeCount} * 6, types) ||
        !reader.take(header.charCount, names))
        return std::nullopt;

    std::vector<LocalOffset> offsets(header.typeCount);
    for (std::size_t type = 0; type < header.typeCount; ++type) {
        const std::string_view entry = types.substr(6 * type, 6);
        const std::int64_t offset = signedBigEndian(entry.substr(0, 4));
        const auto nameIndex = static_cast<unsigned char>(entry[5]);
        if (offset <= -largestOffset || offset >= largestOffset || nameIndex >= names.size())
            return std::nullopt;
        // The index may point into the middle of the block: in "LMT\0CET\0", 4 gives "CET". The
        // name must end with a zero byte inside the block.
        const std::string_view fromName = names.substr(nameIndex);
        const std::size_t end = fromName.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        offsets[type].seconds = static_cast<int>(offset);
        offsets[type].setName(fromName.substr(0, end));
    }

    std::vector<ZoneRules::Transition> transitions;
    transitions.reserve(header.timeCount);
    for (std::size_t i = 0; i < header.timeCount; ++i) {
        const std::int64_t at = signedBigEndian(times.substr(i * timeBytes, timeBytes));
        const auto type = static_cast<unsigned char>(indices[i]);
        // Times must strictly ascend, with no duplicates, because offsets are looked up by binary
        // search.
        if (type >= header.typeCount || (!transitions.empty() && at <= transitions.back().at))
            return std::nullopt;
        transitions.push_back({at, offsets[type]});
    }
    // Before the first transition, the first type applies (RFC 8536, 3.2).
    return ZoneRules(std::move(name), offsets[0], transitions, std::move(rule));
}

// The closing rule of version 2 on: a POSIX TZ text between two line feeds, maybe empty.
bool readFooter(std::string_view rest, std::optional<PosixTimeZoneRule>& rule) {
    if (rest.size() < 2 || rest.front() != '\n')
        return false;
    // The search starts behind the opening line feed: in "\nCET-1\n" it finds 6, and the five
    // characters between are the rule. Bytes after the second line feed are ignored.
    const std::size_t end = rest.find('\n', 1);
    if (end == std::string_view::npos)
        return false;
    const std::string_view text = rest.substr(1, end - 1);
    // An empty text is valid and leaves `rule` unset; a text that does not parse rejects the file.
    if (text.empty())
        return true;
    rule = PosixTimeZoneRule::parse(text);
    return rule.has_value();
}

} // namespace

bool TzifFile::hasMagic(std::string_view start) {
    return start.starts_with(magic);
}

std::optional<ZoneRules> TzifFile::parse(std::string_view bytes, std::string name) {
    if (bytes.size() > maxBytes)
        return std::nullopt;
    ByteReader reader(bytes);
    const std::optional<Header> first = readHeader(reader);
    // Files with leap second records are refused, since their times count those seconds and Unix
    // time does not.
    if (!first || first->leapCount != 0)
        return std::nullopt;
    if (first->version == '\0') {
        // Copied before the skip, which checks that the whole block is present, including the
        // trailing indicators readData never takes.
        ByteReader data = reader;
        if (!reader.skip(first->dataBytes(4)))
            return std::nullopt;
        return readData(data, *first, 4, std::nullopt, std::move(name));
    }
    // Version 2 on repeat the data with 64-bit times, then close with the rule; the first,
    // 32-bit block is only for older readers.
    if (!reader.skip(first->dataBytes(4)))
        return std::nullopt;
    const std::optional<Header> second = readHeader(reader);
    if (!second || second->leapCount != 0)
        return std::nullopt;
    ByteReader data = reader;
    if (!reader.skip(second->dataBytes(8)))
        return std::nullopt;
    std::optional<PosixTimeZoneRule> rule;
    // After the skip the reader stands at the line feed that opens the footer.
    if (!readFooter(reader.rest(), rule))
        return std::nullopt;
    return readData(data, *second, 8, std::move(rule), std::move(name));
}

} // namespace stamplet
