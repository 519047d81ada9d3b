// Cost of the label's text in a time zone, against UTC, and of the offset lookup that it needs:
// our own reader of the zone files (the choice), against the C library's localtime_r and, when
// the build finds ICU, ICU's time zones.
// Run from a Release build: build-rel/bench/ZoneBenchmark
#include "core/IsoText.h"
#include "core/TimeTexts.h"
#include "platform/posix/ZoneInfoDatabase.h"

#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <random>
#include <stdexcept>
#include <string>
#include <time.h>
#include <vector>

#ifdef STAMPLET_BENCH_ICU
#include <unicode/timezone.h>
#include <unicode/unistr.h>
#endif

namespace {

using stamplet::ParsedEpoch;
using stamplet::TimeZoneSource;
using stamplet::ZoneInfoDatabase;

// Instants spread over the recognizer's window, walked in turn so that the lookups do not all
// hit the same transition.
const std::vector<ParsedEpoch>& instants() {
    static const std::vector<ParsedEpoch> values = [] {
        std::mt19937_64 random(1700000000);
        std::uniform_int_distribution<std::int64_t> milliseconds(978307200000, 4102444799999);
        std::vector<ParsedEpoch> made;
        for (int i = 0; i < 4096; ++i) {
            const std::int64_t count = milliseconds(random);
            made.push_back(i % 2 == 0 ? ParsedEpoch{static_cast<double>(count / 1000), false}
                                      : ParsedEpoch{static_cast<double>(count) / 1000.0, true});
        }
        return made;
    }();
    return values;
}

const ZoneInfoDatabase& database() {
    static const ZoneInfoDatabase zones;
    return zones;
}

const TimeZoneSource& zone(const char* name) {
    const TimeZoneSource* found = database().zone(name);
    if (found == nullptr)
        throw std::runtime_error(std::string("no zone ") + name);
    return *found;
}

// What the tray item shows, written into a buffer: the ISO text in UTC, or in the zone with
// its abbreviation.
void shownText(benchmark::State& state, const char* name) {
    const TimeZoneSource* shownZone = name != nullptr ? &zone(name) : nullptr;
    const std::vector<ParsedEpoch>& values = instants();
    char text[stamplet::TimeTexts::maxShownLength];
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(stamplet::TimeTexts::writeShown(values[next], shownZone, text));
        benchmark::ClobberMemory();
        next = (next + 1) % values.size();
    }
}

// The same as a std::string, as the tray keeps it.
void shownString(benchmark::State& state, const char* name) {
    const TimeZoneSource* shownZone = name != nullptr ? &zone(name) : nullptr;
    const std::vector<ParsedEpoch>& values = instants();
    std::size_t next = 0;
    for (auto _ : state) {
        std::string text = stamplet::TimeTexts::shown(values[next], shownZone);
        benchmark::DoNotOptimize(text);
        next = (next + 1) % values.size();
    }
}

std::vector<std::int64_t> seconds() {
    std::vector<std::int64_t> made;
    for (const ParsedEpoch& value : instants())
        made.push_back(static_cast<std::int64_t>(value.date));
    return made;
}

void offsetOurs(benchmark::State& state, const char* name) {
    const TimeZoneSource& source = zone(name);
    const std::vector<std::int64_t> values = seconds();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(source.offsetAt(values[next]));
        next = (next + 1) % values.size();
    }
}

// localtime_r with TZ set once: the C library takes a process-wide lock at each call, and a
// zone other than the process's means switching TZ, for every caller at once.
void offsetLocaltime(benchmark::State& state, const char* name) {
    ::setenv("TZ", name, 1);
    ::tzset();
    const std::vector<std::int64_t> values = seconds();
    std::size_t next = 0;
    for (auto _ : state) {
        const auto time = static_cast<std::time_t>(values[next]);
        std::tm fields{};
        benchmark::DoNotOptimize(::localtime_r(&time, &fields));
        benchmark::DoNotOptimize(fields.tm_gmtoff);
        next = (next + 1) % values.size();
    }
    ::unsetenv("TZ");
    ::tzset();
}

// Switching TZ for each lookup, as showing a zone other than the process's with localtime_r
// would need.
void offsetLocaltimeSwitchingTz(benchmark::State& state, const char* name) {
    const std::vector<std::int64_t> values = seconds();
    std::size_t next = 0;
    for (auto _ : state) {
        ::setenv("TZ", name, 1);
        ::tzset();
        const auto time = static_cast<std::time_t>(values[next]);
        std::tm fields{};
        benchmark::DoNotOptimize(::localtime_r(&time, &fields));
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        next = (next + 1) % values.size();
    }
    ::unsetenv("TZ");
    ::tzset();
}

// Reading the zone file, as choosing a zone does once.
void loadZone(benchmark::State& state, const char* name) {
    for (auto _ : state)
        benchmark::DoNotOptimize(database().load(name));
}

#ifdef STAMPLET_BENCH_ICU
void offsetIcu(benchmark::State& state, const char* name) {
    const std::unique_ptr<icu::TimeZone> source(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(name)));
    const std::vector<std::int64_t> values = seconds();
    std::size_t next = 0;
    for (auto _ : state) {
        std::int32_t raw = 0;
        std::int32_t daylight = 0;
        UErrorCode status = U_ZERO_ERROR;
        source->getOffset(static_cast<UDate>(values[next]) * 1000.0, false, raw, daylight, status);
        benchmark::DoNotOptimize(raw + daylight);
        next = (next + 1) % values.size();
    }
}
#endif

} // namespace

BENCHMARK_CAPTURE(shownText, utc, nullptr);
BENCHMARK_CAPTURE(shownText, berlin, "Europe/Berlin");
BENCHMARK_CAPTURE(shownText, newYork, "America/New_York");
BENCHMARK_CAPTURE(shownText, sydney, "Australia/Sydney");
BENCHMARK_CAPTURE(shownText, kolkata, "Asia/Kolkata");
BENCHMARK_CAPTURE(shownString, utc, nullptr);
BENCHMARK_CAPTURE(shownString, berlin, "Europe/Berlin");

BENCHMARK_CAPTURE(offsetOurs, berlin, "Europe/Berlin");
BENCHMARK_CAPTURE(offsetOurs, newYork, "America/New_York");
BENCHMARK_CAPTURE(offsetLocaltime, berlin, "Europe/Berlin");
BENCHMARK_CAPTURE(offsetLocaltime, newYork, "America/New_York");
BENCHMARK_CAPTURE(offsetLocaltimeSwitchingTz, berlin, "Europe/Berlin");
#ifdef STAMPLET_BENCH_ICU
BENCHMARK_CAPTURE(offsetIcu, berlin, "Europe/Berlin");
BENCHMARK_CAPTURE(offsetIcu, newYork, "America/New_York");
#endif
BENCHMARK_CAPTURE(loadZone, berlin, "Europe/Berlin");

BENCHMARK_MAIN();
