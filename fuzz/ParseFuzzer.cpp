// Feeds arbitrary bytes to the recognizer and checks what must hold for every text.
// Build: cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
//          -DSTAMPLET_BUILD_FUZZERS=ON -DSTAMPLET_BUILD_TESTS=OFF -DSTAMPLET_BUILD_BENCHMARKS=OFF
//        cmake --build build-fuzz --target ParseFuzzer
// Run:   build-fuzz/fuzz/ParseFuzzer -max_total_time=60 -max_len=128
#include "ReferenceEpochParser.h"
#include "core/EpochParser.h"
#include "core/IsoText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

bool isDigit(char character) {
    return character >= '0' && character <= '9';
}

// The fixed shape 2023-11-14T22:13:20Z or 2023-11-14T22:13:20.500Z, in the accepted years.
void requireDisplayShape(const std::string& iso, bool hasSubSecond) {
    require(iso.size() == (hasSubSecond ? 24u : 20u));
    const std::string_view pattern =
        hasSubSecond ? "dddd-dd-ddTdd:dd:dd.dddZ" : "dddd-dd-ddTdd:dd:ddZ";
    for (std::size_t index = 0; index < pattern.size(); ++index)
        require(pattern[index] == 'd' ? isDigit(iso[index]) : iso[index] == pattern[index]);
    require(iso.compare(0, 4, "2001") >= 0 && iso.compare(0, 4, "2099") <= 0);
}

std::string asciiUpperCase(std::string_view text) {
    std::string upper(text);
    for (char& character : upper)
        if (character >= 'a' && character <= 'z')
            character = static_cast<char>(character - 'a' + 'A');
    return upper;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using stamplet::EpochParser::parse;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parsed = parse(text);

    // Exactly the answer of the plain reference reading, and the same display text.
    const auto expected = stamplet::ReferenceEpochParser::parse(text);
    require(parsed == expected);
    if (parsed)
        require(stamplet::isoString(*parsed) == stamplet::ReferenceEpochParser::isoString(*parsed));

    // Pure: the same text gives the same answer.
    require(parse(text) == parsed);
    // Whitespace around a text never changes the answer.
    require(parse(" \t" + std::string(text) + "\xC2\xA0\r\n") == parsed);
    // Every format takes its letters in either case.
    require(parse(asciiUpperCase(text)) == parsed);

    if (parsed) {
        require(parsed->date >= stamplet::EpochParser::minDate);
        require(parsed->date <= stamplet::EpochParser::maxDate);
        requireDisplayShape(stamplet::isoString(*parsed), parsed->hasSubSecond);
    }
    return 0;
}
