#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace stamplet {

// Eight characters of text as one 64-bit word, tested and converted all at once: the recognizer
// reads a run of digits in a few instructions instead of a loop over characters. Everything here
// is inline in the header, since a call would cost about as much as the work it does.
namespace EightBytes {

constexpr std::uint64_t everyByte(std::uint8_t value) {
    return std::uint64_t{0x0101010101010101} * value;
}

constexpr std::uint64_t highBits = everyByte(0x80);
constexpr std::uint64_t asciiZeros = everyByte('0');

// Eight characters as one little-endian word: the first character is the lowest byte.
inline std::uint64_t load(const char* characters) {
    std::uint64_t word = 0;
    std::memcpy(&word, characters, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

// The `count` (1 to 8) characters that end at `end`, after as many '0's as make eight: shorter
// runs of digits read like eight. The eight bytes before `end` must belong to the text.
inline std::uint64_t loadLast(const char* end, std::size_t count) {
    const std::uint64_t padding = (std::uint64_t{1} << (8 * (8 - count))) - 1;
    return (load(end - 8) & ~padding) | (asciiZeros & padding);
}

// Zero when every byte is in 0x30..0x39: its high nibble is 3, and still 3 after adding 6. A carry
// out of one byte only happens when that byte already fails.
inline std::uint64_t digitFaults(std::uint64_t word) {
    constexpr std::uint64_t highNibbles = 0xF0F0F0F0F0F0F0F0;
    return ((word & highNibbles) | (((word + 0x0606060606060606) & highNibbles) >> 4U)) ^
           0x3333333333333333;
}

// The value of eight ASCII digits, first most significant, combined pairwise by multiplication.
inline std::uint64_t digitsValue(std::uint64_t word) {
    word -= asciiZeros;
    word = word * 10 + (word >> 8U);
    return (((word & 0x000000FF000000FF) * (100 + (std::uint64_t{1000000} << 32U))) +
            (((word >> 16U) & 0x000000FF000000FF) * (1 + (std::uint64_t{10000} << 32U)))) >>
           32U;
}

// The high bit of each byte from `low` to `high`. Right for bytes below 0x80 only: a byte above
// may carry into the next one, so callers also refuse every byte with its own high bit set.
constexpr std::uint64_t bytesBetween(std::uint64_t word, std::uint8_t low, std::uint8_t high) {
    return (word + everyByte(static_cast<std::uint8_t>(0x80 - low))) &
           ~(word + everyByte(static_cast<std::uint8_t>(0x7F - high))) & highBits;
}

// The high bit of each byte that is a hexadecimal digit, in either case.
inline std::uint64_t hexDigitBytes(std::uint64_t word) {
    const std::uint64_t lowerCase = word | everyByte(0x20);
    return (bytesBetween(word, '0', '9') | bytesBetween(lowerCase, 'a', 'f')) & ~word;
}

// The value of eight hexadecimal digits, first most significant. A digit keeps its low nibble;
// a letter, of either case, has bit 6 set and a low nibble one to six, nine short of its value.
inline std::uint32_t hexValue(std::uint64_t word) {
    const std::uint64_t nibbles = (word & everyByte(0x0F)) + ((word >> 6U) & everyByte(0x01)) * 9;
    const std::uint64_t bytes = ((nibbles << 4U) | (nibbles >> 8U)) & 0x00FF00FF00FF00FF;
    const std::uint64_t halves = ((bytes << 8U) | (bytes >> 16U)) & 0x0000FFFF0000FFFF;
    return static_cast<std::uint32_t>((halves << 16U) | (halves >> 32U));
}

constexpr std::array<std::uint64_t, 9> powersOfTen = {1,      10,      100,      1000,     10000,
                                                      100000, 1000000, 10000000, 100000000};

struct DigitRun {
    std::uint64_t value; // meaningless unless valid
    bool valid;
};

// Exactly `length` (8 to 19) ASCII decimal digits from `digits`, so the value always fits.
// Inlined wherever it is used: as a call it would cost about as much as the reading.
template <std::size_t length>
[[gnu::always_inline]] inline DigitRun readDigits(const char* digits) {
    static_assert(length >= 8 && length <= 19);
    std::uint64_t value = 0;
    std::uint64_t faults = 0;
    std::size_t index = 0;
    for (; index + 8 <= length; index += 8) {
        const std::uint64_t word = load(digits + index);
        faults |= digitFaults(word);
        value = value * 100000000 + digitsValue(word);
    }
    if constexpr (length % 8 != 0) {
        const std::uint64_t word = loadLast(digits + length, length % 8);
        faults |= digitFaults(word);
        value = value * powersOfTen[length % 8] + digitsValue(word);
    }
    return {value, faults == 0};
}

} // namespace EightBytes

} // namespace stamplet
