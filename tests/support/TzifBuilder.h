/*
 * Turns lists of types and transitions, set directly by the caller, into the bytes of a zone file
 * held in a string. build() lays out the same data once with 4-byte times or, for a non-zero
 * version, again with 8-byte times and then the footer. Nothing is validated, so inconsistent
 * fields go into the bytes as they stand.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stamplet::testing {

// Writes zone files (RFC 8536) for the reader's tests: one data block of version 1, or the
// 32-bit block, the 64-bit block and the closing rule of version 2.
struct TzifBuilder {
    struct Type {
        std::int32_t offset;
        bool daylight;
        std::string name;
    };
    struct Transition {
        std::int64_t at;
        std::uint8_t type;
    };

    char version = '2';
    std::vector<Type> types;
    std::vector<Transition> transitions;
    std::string footer; // the rule, without its line feeds
    std::uint32_t leapSeconds = 0;

    std::string build() const {
        std::string file;
        // A zero version ends the file after the 32-bit block, so the footer is ignored.
        if (version == '\0')
            return block(4, '\0');
        file = block(4, version);
        file += block(8, version);
        file += '\n' + footer + '\n';
        return file;
    }

    static void putBigEndian(std::string& out, std::uint64_t value, int bytes) {
        // Highest byte first; only the low bytes are kept. With 4 bytes, -3600 gives FF FF F1 F0,
        // and a time beyond 32 bits loses its upper half.
        for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
            out += static_cast<char>((value >> shift) & 0xFFU);
    }

private:
    std::string block(int timeBytes, char blockVersion) const {
        std::string names;
        std::vector<std::uint8_t> nameIndex;
        for (const Type& type : types) {
            // The index is where the name starts among the NUL-terminated names: "LMT" and "CET"
            // get 0 and 4, with 8 bytes in all. It must fit in one byte.
            nameIndex.push_back(static_cast<std::uint8_t>(names.size()));
            names += type.name;
            names += '\0';
        }
        std::string out = "TZif";
        out += blockVersion;
        out += std::string(15, '\0');
        // The order is fixed by the format, and the counts must match what is written below, since
        // a reader finds each section from them.
        const std::uint32_t counts[] = {0,
                                        0,
                                        leapSeconds,
                                        static_cast<std::uint32_t>(transitions.size()),
                                        static_cast<std::uint32_t>(types.size()),
                                        static_cast<std::uint32_t>(names.size())};
        for (const std::uint32_t count : counts)
            putBigEndian(out, count, 4);
        for (const Transition& transition : transitions)
            putBigEndian(out, static_cast<std::uint64_t>(transition.at), timeBytes);
        // All times come first, then all type indexes in the same order.
        for (const Transition& transition : transitions)
            out += static_cast<char>(transition.type);
        for (std::size_t i = 0; i < types.size(); ++i) {
            putBigEndian(out, static_cast<std::uint32_t>(types[i].offset), 4);
            out += static_cast<char>(types[i].daylight ? 1 : 0);
            out += static_cast<char>(nameIndex[i]);
        }
        out += names;
        // Each record pairs a time with a running total: two give 78796800 with 1 and 78796801
        // with 2.
        for (std::uint32_t i = 0; i < leapSeconds; ++i) {
            putBigEndian(out, 78796800 + i, timeBytes);
            putBigEndian(out, i + 1, 4);
        }
        return out;
    }
};

} // namespace stamplet::testing
