// Cost of recognising and displaying each format, and of refusing text that is no timestamp.
// parseAndDisplay makes the std::string that the tray keeps; parseAndWrite writes the same text
// into a buffer, as decode does.
// Run from a Release build: build-rel/bench/ParseBenchmark
#include "core/EpochParser.h"
#include "core/IsoText.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using stamplet::EpochParser::parse;

void parseAndDisplay(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        const auto parsed = parse(text);
        std::string iso = stamplet::isoString(*parsed);
        benchmark::DoNotOptimize(iso);
    }
}

// The allocation-free form that decode uses.
void parseAndWrite(benchmark::State& state, const std::string& text) {
    char iso[stamplet::maxIsoStringLength];
    for (auto _ : state) {
        const auto parsed = parse(text);
        benchmark::DoNotOptimize(stamplet::writeIsoString(*parsed, iso));
        benchmark::ClobberMemory();
    }
}

void writeOnly(benchmark::State& state, stamplet::ParsedEpoch parsed) {
    char iso[stamplet::maxIsoStringLength];
    for (auto _ : state) {
        benchmark::DoNotOptimize(parsed);
        benchmark::DoNotOptimize(stamplet::writeIsoString(parsed, iso));
        benchmark::ClobberMemory();
    }
}

void displayOnly(benchmark::State& state, stamplet::ParsedEpoch parsed) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(parsed);
        std::string iso = stamplet::isoString(parsed);
        benchmark::DoNotOptimize(iso);
    }
}

void refuse(benchmark::State& state, const std::string& text) {
    for (auto _ : state) {
        auto parsed = parse(text);
        benchmark::DoNotOptimize(parsed);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(text.size()));
}

// Ordinary prose of the given size: letters, spaces and punctuation, starting and ending with a
// letter so there is no whitespace to trim.
std::string prose(std::size_t size) {
    const std::string sentence = "The quick brown fox jumps over the lazy dog, 1700000000 times. ";
    std::string text;
    while (text.size() < size)
        text += sentence;
    text.resize(size);
    text.front() = 'T';
    text.back() = 'x';
    return text;
}

const std::string proseTenBytes = prose(10);
const std::string proseKilobyte = prose(1024);
const std::string proseTenMegabytes = prose(10u << 20);
// Texts shaped like the longest possible match (a fraction) until their last byte.
const std::string digitsKilobyte = "1700000000." + std::string(1024 - 12, '1') + "x";
const std::string digitsTenMegabytes = "1700000000." + std::string((10u << 20) - 12, '1') + "x";
// The one shape that has to be read to its end: a fraction whose fault is in the middle.
const std::string digitsFaultInsideTenMegabytes = [] {
    std::string text = "1700000000." + std::string((10u << 20) - 11, '1');
    text[text.size() / 2] = 'x';
    return text;
}();

} // namespace

BENCHMARK_CAPTURE(parseAndDisplay, seconds, std::string("1700000000"));
BENCHMARK_CAPTURE(parseAndDisplay, secondsWithFraction, std::string("1700000000.123456"));
BENCHMARK_CAPTURE(parseAndDisplay, milliseconds, std::string("1700000000123"));
BENCHMARK_CAPTURE(parseAndDisplay, microseconds, std::string("1700000000123456"));
BENCHMARK_CAPTURE(parseAndDisplay, objectId, std::string("6553f1000000000000000000"));
BENCHMARK_CAPTURE(parseAndDisplay, ulid, std::string("01HF7YAT00ABCDEFGHJKMNPQRS"));
BENCHMARK_CAPTURE(parseAndDisplay, ulidLowerCase, std::string("01hf7yat00abcdefghjkmnpqrs"));
BENCHMARK_CAPTURE(parseAndDisplay, uuidV1, std::string("04c29687-833b-11ee-8def-0123456789ab"));
BENCHMARK_CAPTURE(parseAndDisplay, uuidV6, std::string("1ee833b0-4c29-6687-8def-0123456789ab"));
BENCHMARK_CAPTURE(parseAndDisplay, uuidV7, std::string("018bcfe5-6800-7abc-8def-0123456789ab"));
BENCHMARK_CAPTURE(parseAndDisplay, snowflake, std::string("1724551110456246272"));
BENCHMARK_CAPTURE(parseAndDisplay, secondsWithWhitespace, std::string("  1700000000\r\n"));

BENCHMARK_CAPTURE(parseAndWrite, seconds, std::string("1700000000"));
BENCHMARK_CAPTURE(parseAndWrite, secondsWithFraction, std::string("1700000000.123456"));
BENCHMARK_CAPTURE(parseAndWrite, milliseconds, std::string("1700000000123"));
BENCHMARK_CAPTURE(parseAndWrite, microseconds, std::string("1700000000123456"));
BENCHMARK_CAPTURE(parseAndWrite, objectId, std::string("6553f1000000000000000000"));
BENCHMARK_CAPTURE(parseAndWrite, ulid, std::string("01HF7YAT00ABCDEFGHJKMNPQRS"));
BENCHMARK_CAPTURE(parseAndWrite, uuidV7, std::string("018bcfe5-6800-7abc-8def-0123456789ab"));
BENCHMARK_CAPTURE(parseAndWrite, snowflake, std::string("1724551110456246272"));
BENCHMARK_CAPTURE(parseAndWrite, secondsWithWhitespace, std::string("  1700000000\r\n"));

BENCHMARK_CAPTURE(writeOnly, wholeSeconds, stamplet::ParsedEpoch{1700000000.0, false});
BENCHMARK_CAPTURE(writeOnly, milliseconds, stamplet::ParsedEpoch{1700000000.123, true});

BENCHMARK_CAPTURE(displayOnly, wholeSeconds, stamplet::ParsedEpoch{1700000000.0, false});
BENCHMARK_CAPTURE(displayOnly, milliseconds, stamplet::ParsedEpoch{1700000000.123, true});

BENCHMARK_CAPTURE(refuse, prose10B, proseTenBytes);
BENCHMARK_CAPTURE(refuse, prose1KB, proseKilobyte);
BENCHMARK_CAPTURE(refuse, prose10MB, proseTenMegabytes);
BENCHMARK_CAPTURE(refuse, fractionShape1KB, digitsKilobyte);
BENCHMARK_CAPTURE(refuse, fractionShape10MB, digitsTenMegabytes);
BENCHMARK_CAPTURE(refuse, fractionShapeFaultInside10MB, digitsFaultInsideTenMegabytes);

BENCHMARK_MAIN();
