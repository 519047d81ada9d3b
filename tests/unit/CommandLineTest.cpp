/*
 * Drives the command line in-process, with string streams in place of the standard ones, and pins
 * down exit status, exact output and error text for decode and encode. Tests go through a helper
 * that turns a list of arguments and an input text into a status and two captured strings; the
 * unwritable-output test calls the entry point itself to hand it a broken stream. Status 0 means
 * that every text was recognised, 1 that at least one was not, and 2 a usage, zone or output
 * error. Local-time results depend on TZ, which is state of the whole process, so tests that
 * change it must put it back before the next one runs.
 */
#include "app/cli/CommandLine.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::string_literals;

// What one call left behind. An empty status means the arguments asked for no command, so the
// caller should go on to start the tray program; it is not the same as exit status 0.
struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

// Puts the program name in front, as a real argv has it, so tests list only what follows. The
// argument list is taken by value because it is changed here.
Outcome run(std::vector<std::string> arguments, const std::string& input = {}) {
    arguments.insert(arguments.begin(), "stamplet");
    // These pointers lead into the strings of the argument list, so the list must be complete
    // before this loop and stay untouched until the call returns. No null pointer ends the array:
    // the count passed along is its only bound.
    std::vector<const char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const auto status = CommandLine::run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

std::string repeated(std::string_view part, std::size_t times) {
    std::string whole;
    whole.reserve(part.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        whole += part;
    return whole;
}

// True when the first line feed is also the last character. Empty text, a missing final line feed
// and a second line all fail; a lone line feed passes.
bool isOneLine(const std::string& text) {
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

TEST(CommandLineTest, NoArgumentsLeavesTheTrayProgramToStart) {
    const Outcome outcome = run({});
    EXPECT_FALSE(outcome.status.has_value());
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err, "");
}

TEST(CommandLineTest, HelpAndVersion) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome outcome = run({option});
        EXPECT_EQ(outcome.status, 0) << option;
        EXPECT_NE(outcome.out.find("decode [OPTION...] [TEXT...]"), std::string::npos) << option;
        EXPECT_EQ(outcome.err, "") << option;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    // Searching backwards from position 0 can match only at 0, so this is a test for a prefix that
    // leaves the version number itself open.
    EXPECT_EQ(version.out.rfind("stamplet ", 0), 0u);
    EXPECT_TRUE(isOneLine(version.out));
}

TEST(CommandLineTest, UsageErrorsExitWithTwoAndOneLineOnStandardError) {
    // The case with a text before --utc shows that options are checked before anything is decoded:
    // standard output must stay empty although the first text is a good timestamp. The last case
    // carries a line feed in the argument itself, which must not break the message into two lines.
    const std::vector<std::vector<std::string>> cases = {{"frobnicate"},
                                                         {"--frobnicate"},
                                                         {"-x"},
                                                         {""},
                                                         {"--help", "extra"},
                                                         {"--version", "extra"},
                                                         {"decode", "--utc", "1700000000"},
                                                         {"decode", "1700000000", "--utc"},
                                                         {"decode", "-x"},
                                                         {"decode", "--format=xml"},
                                                         {"decode", "--format"},
                                                         {"decode", "--kind=yes"},
                                                         {"line\nbreak"}};
    for (const auto& arguments : cases) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments.front();
        EXPECT_EQ(outcome.out, "") << arguments.front();
        EXPECT_TRUE(isOneLine(outcome.err)) << outcome.err;
    }
}

TEST(CommandLineTest, DecodeArgumentsGiveOneLineEach) {
    // The same instant in three forms: seconds print without a fraction, while the ULID and the
    // version 7 UUID hold milliseconds and print three digits. The UUID starts with 018bcfe5-6800,
    // hexadecimal for 1700000000000; the space and line feed around it are trimmed. The last
    // number, read as milliseconds, lies beyond what a signed 32-bit count of seconds can hold.
    const Outcome outcome = run({"decode", "1700000000", "01HF7YAT00ABCDEFGHJKMNPQRS",
                                 " 018bcfe5-6800-7abc-8def-0123456789ab\n", "2160495055107"});
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out, "2023-11-14T22:13:20Z\n"
                           "2023-11-14T22:13:20.000Z\n"
                           "2023-11-14T22:13:20.000Z\n"
                           "2038-06-18T17:30:55.107Z\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(CommandLineTest, DecodeUnrecognisedArgumentGivesEmptyLineAndExitOne) {
    // Each unrecognised text still takes up one line, so line n of the output belongs to text n. A
    // dash followed by digits is treated as a text that is not recognised (status 1), not as an
    // unknown option like -x (status 2).
    const Outcome outcome = run({"decode", "hello", "1700000000", "-1700000000", ""});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "\n2023-11-14T22:13:20Z\n\n\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(CommandLineTest, DecodeHelpVersionAndTheEndOfOptions) {
    for (const char* option : {"--help", "-h"}) {
        const Outcome help = run({"decode", "1700000000", option});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("decode [OPTION...] [TEXT...]"), std::string::npos);
    }
    const Outcome version = run({"decode", "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("stamplet ", 0), 0u);

    // After "--" everything is a text, even what looks like an option.
    const Outcome texts = run({"decode", "--kind", "--", "--help", "1700000000"});
    // Status 1 comes from --help, which is read here as a text and not recognised. Its line is
    // wholly empty: the kind column brings no tab when there is no kind.
    EXPECT_EQ(texts.status, 1);
    EXPECT_EQ(texts.out, "\n2023-11-14T22:13:20Z\tunix-seconds\n");
}

TEST(CommandLineTest, DecodeKindColumnAndLocalTime) {
    ::setenv("TZ", "UTC-05:30", 1); // a POSIX rule: 5:30 east of UTC, no database needed
    // Options apply to all texts wherever they stand: --local comes last and still moves the first
    // result from 22:13:20 to 03:43:20 of the next day.
    const Outcome outcome =
        run({"decode", "1700000000", "--kind", "nonsense", "1700000000000000000", "--local"});
    ::unsetenv("TZ");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "2023-11-15T03:43:20+05:30\tunix-seconds\n"
                           "\n"
                           "2023-09-08T09:45:59.129+05:30\tsnowflake-twitter\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(CommandLineTest, DecodeJsonLines) {
    ::setenv("TZ", "UTC+03", 1); // three hours west of UTC
    const Outcome outcome = run({"decode", "--format=json", "1700000000000000000",
                                 "he said \"hi\"\t\x01\xff", "1700000000"});
    // Has to run before TZ is unset, as JSON carries the local time even without --local.
    const Outcome spaced = run({"decode", "--format", "json", "1700000000"});
    ::unsetenv("TZ");
    EXPECT_EQ(outcome.status, 1);
    // The big number has three readings. As a snowflake, its upper bits (shifted right by 22) give
    // 405311584472 ms; added to Twitter's epoch 1288834974657 that is 1694146559129, and added to
    // Discord's 1420070400000 it is 1825381984472. The zone reads "UTC" despite the offset of
    // -03:00 because that is the abbreviation the TZ rule itself declares.
    EXPECT_EQ(outcome.out,
              "{\"input\":\"1700000000000000000\",\"recognised\":true,"
              "\"kind\":\"snowflake-twitter\",\"utc\":\"2023-09-08T04:15:59.129Z\","
              "\"epochMilliseconds\":1694146559129,\"local\":\"2023-09-08T01:15:59.129-03:00\","
              "\"zone\":\"UTC\",\"otherReadings\":["
              "{\"kind\":\"unix-nanoseconds\",\"utc\":\"2023-11-14T22:13:20.000Z\","
              "\"epochMilliseconds\":1700000000000},"
              "{\"kind\":\"snowflake-discord\",\"utc\":\"2027-11-05T02:33:04.472Z\","
              "\"epochMilliseconds\":1825381984472}]}\n"
              "{\"input\":\"he said \\\"hi\\\"\\t\\u0001\xEF\xBF\xBD\",\"recognised\":false}\n"
              "{\"input\":\"1700000000\",\"recognised\":true,\"kind\":\"unix-seconds\","
              "\"utc\":\"2023-11-14T22:13:20Z\",\"epochMilliseconds\":1700000000000,"
              "\"local\":\"2023-11-14T19:13:20-03:00\",\"zone\":\"UTC\",\"otherReadings\":[]}\n");
    EXPECT_EQ(spaced.status, 0);
    EXPECT_NE(spaced.out.find("\"kind\":\"unix-seconds\""), std::string::npos);
}

// One input with its expected result. The output field is used in two ways: as the whole standard
// output in the line-by-line test, and as the JSON-escaped echo of the last line in the CRLF test.
struct StdinCase {
    const char* name;
    std::string input;
    std::string output;
    int status;
};

TEST(CommandLineTest, DecodeStandardInputLineByLine) {
    // A final line feed ends the last line and does not start an empty one, so empty input gives
    // no output and status 0, while a lone line feed is one unrecognised line. The s suffix keeps
    // the NUL bytes, at which a plain literal would be cut off. The NUL inside a timestamp needs
    // the split literal: written together, the zeros after \0 would be taken into the octal
    // escape.
    const StdinCase cases[] = {
        StdinCase{"empty", "", "", 0},
        StdinCase{"oneLine", "1700000000\n", "2023-11-14T22:13:20Z\n", 0},
        StdinCase{"lastLineWithoutLineFeed", "1700000000\n1700000000123",
                  "2023-11-14T22:13:20Z\n2023-11-14T22:13:20.123Z\n", 0},
        StdinCase{"carriageReturnIsTrimmed", "1700000000\r\n", "2023-11-14T22:13:20Z\n", 0},
        StdinCase{"emptyLineIsAnUnrecognisedText", "1700000000\n\n1700000000\n",
                  "2023-11-14T22:13:20Z\n\n2023-11-14T22:13:20Z\n", 1},
        StdinCase{"loneLineFeed", "\n", "\n", 1},
        StdinCase{"binaryAndInvalidUtf8", "\0\xFF\xFE\n1700000000\n\xC3\x28\n"s,
                  "\n2023-11-14T22:13:20Z\n\n", 1},
        StdinCase{"nulInsideATimestamp",
                  "1700\0"
                  "000000\n"s,
                  "\n", 1}};
    for (const auto& [name, input, output, status] : cases) {
        SCOPED_TRACE(name);
        const Outcome outcome = run({"decode"}, input);
        EXPECT_EQ(outcome.status, status);
        EXPECT_EQ(outcome.out, output);
        EXPECT_EQ(outcome.err, "");
    }
}

// A CR right before the LF belongs to the line end (CRLF files) and is not part of the text that
// JSON echoes; any other CR is text.
TEST(CommandLineTest, DecodeDropsTheCarriageReturnOfACrLfLineEnd) {
    // With a first read of 262144 bytes, 262142 bytes of filler let it end after "ab", and 262140
    // bytes let it end right after the CR. In the second case the CR cannot be judged until the
    // next read shows whether a line feed follows.
    const StdinCase cases[] = {
        StdinCase{"crlf", "1700000000\r\n", "1700000000", 0},
        StdinCase{"unrecognisedCrlf", "abc\r\n", "abc", 1},
        StdinCase{"onlyTheLastCr", "abc\r\r\n", "abc\\r", 1},
        StdinCase{"crInside", "a\rb\n", "a\\rb", 1},
        StdinCase{"loneCrLine", "\r\n", "", 1},
        StdinCase{"lastLineWithoutLineFeedKeepsItsCr", "abc\r", "abc\\r", 1},
        // Lines of "x" up to where the first read ends: within the last line, and between its
        // CR and its LF.
        StdinCase{"lineAcrossTwoReads",
                  repeated("x\n", ((std::size_t{1} << 18) - 2) / 2) + "abc\r\n", "abc", 1},
        StdinCase{"crAndLfInTwoReads",
                  repeated("x\n", ((std::size_t{1} << 18) - 4) / 2) + "abc\r\n", "abc", 1},
    };
    for (const auto& [name, input, echoed, status] : cases) {
        SCOPED_TRACE(name);
        const Outcome outcome = run({"decode", "--format=json"}, input);
        EXPECT_EQ(outcome.status, status);
        // The filler lines produce objects of their own, so only the last one is compared, up to
        // its first comma. That works as long as no expected echo contains a comma.
        const std::string lastLine = outcome.out.substr(outcome.out.rfind("{\"input\""));
        EXPECT_EQ(lastLine.substr(0, lastLine.find(',')), "{\"input\":\"" + echoed + "\"");
    }
}

// Lines are kept up to 4096 bytes, also when they straddle two reads. Of a longer line only the
// value between the whitespace at its ends is kept, however much whitespace there is; a line
// whose value is longer than 4096 bytes is read through to its end without being kept and is
// not recognised.
TEST(CommandLineTest, DecodeLinesUpToTheLimitAcrossReads) {
    const std::string filler = std::string(1000, 'x') + "\n";
    std::string input;
    std::string expected;
    // Each round adds 1001 bytes, so the loop stops at 260260, which leaves 1884 bytes before the
    // first read ends. The padded line of 4096 bytes that follows is therefore certain to cross
    // that point. Changing the filler length or the margin can lose this.
    while (input.size() < (std::size_t{1} << 18) - 2000) { // up to just before the first read ends
        input += filler;
        expected += "\n";
    }
    const std::string padded = std::string(2043, ' ') + "1700000000" + std::string(2043, ' ');
    ASSERT_EQ(padded.size(), 4096u);
    const std::string unicodePadding = "\xE3\x80\x80\xC2\xA0\t"; // ideographic, no-break space
    input += padded + "\n";                             // straddles the end of the first read
    input += " " + padded + "\n";                       // one byte more than is kept whole
    input += std::string(300000, ' ') + "1700000000\n"; // longer than a whole read
    input += "1700000000123" + std::string(300000, ' ') + "\n";
    // Six bytes a round make 600000 bytes of padding, more than two reads of 262144 bytes, with
    // characters of several bytes that a read may split.
    for (int repeat = 0; repeat < 100000; ++repeat)
        input += unicodePadding;
    input += "1700000000\r\n";
    input += "1700000000" + std::string(5000, ' ') + "1\n"; // the value itself is too long
    input += std::string(5000, '1');                        // a last line without LF, too long
    // Seven results for the seven lines after the filler: five timestamps, then two empty lines
    // for the values that are too long. The last of them has no line feed in the input but still
    // gets its line of output.
    expected += "2023-11-14T22:13:20Z\n2023-11-14T22:13:20Z\n2023-11-14T22:13:20Z\n"
                "2023-11-14T22:13:20.123Z\n2023-11-14T22:13:20Z\n\n\n";

    const Outcome outcome = run({"decode"}, input);
    EXPECT_EQ(outcome.status, 1);
    // Compared as a plain truth value because both texts run to hundreds of lines, which EXPECT_EQ
    // would print in full on a failure.
    EXPECT_TRUE(outcome.out == expected);
    // Texts given as arguments follow the same limit as lines of standard input: 4096 bytes are
    // kept whole, and beyond that only the trimmed value counts.
    EXPECT_EQ(run({"decode", padded}).status, 0);
    EXPECT_EQ(run({"decode", " " + padded}).status, 0);
    EXPECT_EQ(run({"decode", std::string(100000, ' ') + "1700000000"}).out,
              "2023-11-14T22:13:20Z\n");
    EXPECT_EQ(run({"decode", std::string(5000, '1')}).status, 1);

    // JSON shows a long line by its value alone: its whitespace was never kept.
    ::setenv("TZ", "UTC0", 1);
    // Three unrecognised lines that JSON tells apart: only whitespace echoes as an empty string, a
    // short value as itself, and a value beyond the limit as null, since its text is gone.
    const Outcome json = run({"decode", "--format=json"},
                             std::string(5000, ' ') + "\n" + std::string(5000, ' ') + "hello\n" +
                                 std::string(5000, 'x') + "\n" + " " + padded + "\n");
    ::unsetenv("TZ");
    EXPECT_EQ(json.out,
              "{\"input\":\"\",\"recognised\":false}\n"
              "{\"input\":\"hello\",\"recognised\":false}\n"
              "{\"input\":null,\"recognised\":false}\n"
              "{\"input\":\"1700000000\",\"recognised\":true,\"kind\":\"unix-seconds\","
              "\"utc\":\"2023-11-14T22:13:20Z\",\"epochMilliseconds\":1700000000000,"
              "\"local\":\"2023-11-14T22:13:20+00:00\",\"zone\":\"UTC\",\"otherReadings\":[]}\n");
}

// Pads on the left, so 7 with width 3 gives "007". The value must not be negative or have more
// digits than the width: the subtraction is unsigned and would wrap round to a huge length.
std::string zeroPadded(int value, std::size_t width) {
    std::string digits = std::to_string(value);
    return std::string(width - digits.size(), '0') + digits;
}

// Enough lines to span many input and output blocks; each line has its own expected answer.
TEST(CommandLineTest, DecodeKeepsOrderAcrossManyBufferedLines) {
    std::string input;
    std::string expected;
    for (int line = 0; line < 30000; ++line) {
        if (line % 3 == 0) {
            input += "nonsense\n";
            expected += "\n";
            continue;
        }
        const int second = 20 + line % 40;
        const int millisecond = line % 1000;
        input += std::to_string(1700000000 + line % 40) + zeroPadded(millisecond, 3) + "\n";
        expected +=
            "2023-11-14T22:13:" + zeroPadded(second, 2) + "." + zeroPadded(millisecond, 3) + "Z\n";
    }
    const Outcome outcome = run({"decode"}, input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.out == expected);
}

TEST(CommandLineTest, DecodeReportsAnOutputThatCannotBeWritten) {
    const std::string arguments[] = {"stamplet", "decode", "1700000000"};
    const char* argv[] = {arguments[0].c_str(), arguments[1].c_str(), arguments[2].c_str()};
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    // The stream is broken before the call, so even a short result cannot be written. The text
    // itself is recognised, which means status 2 can come only from the failed output.
    out.setstate(std::ios::badbit);
    EXPECT_EQ(CommandLine::run(3, argv, in, out, err), 2);
    EXPECT_TRUE(isOneLine(err.str()));
}

// Named zones need the system's zone files, which a minimal installation may lack; tests that rely
// on their rules skip themselves when this is false.
bool zoneDatabaseHas(const char* zone) {
    return std::filesystem::exists(std::filesystem::path("/usr/share/zoneinfo") / zone);
}

// Sets TZ for one test and puts the previous value back (unset when it was).
class ScopedTz {
public:
    // Copies the old value before setting the new one, because setenv may invalidate the pointer
    // that getenv returned.
    explicit ScopedTz(const char* zone) {
        if (const char* previous = std::getenv("TZ"))
            previous_ = previous;
        ::setenv("TZ", zone, 1);
    }
    // Runs on every way out of a test, including the early return of a failed ASSERT, so a changed
    // TZ does not leak into later tests.
    ~ScopedTz() {
        if (previous_)
            ::setenv("TZ", previous_->c_str(), 1);
        else
            ::unsetenv("TZ");
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    // Empty when TZ was not set at all, which differs from TZ set to an empty string and is
    // restored differently.
    std::optional<std::string> previous_;
};

TEST(CommandLineTest, DecodeInANamedZone) {
    if (!zoneDatabaseHas("Asia/Kolkata") || !zoneDatabaseHas("America/New_York"))
        GTEST_SKIP() << "no zone database";
    const ScopedTz elsewhere("Europe/Berlin"); // --zone is not TZ
    const Outcome text =
        run({"decode", "--zone=Asia/Kolkata", "1700000000", "--kind", "1700000000500", "hello"});
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.out, "2023-11-15T03:43:20+05:30\tunix-seconds\n"
                        "2023-11-15T03:43:20.500+05:30\tunix-milliseconds\n"
                        "\n");
    EXPECT_EQ(text.err, "");
    // Daylight-saving time of the instant, not of now; "--zone NAME" as well as "--zone=NAME".
    const Outcome summer = run({"decode", "--zone", "America/New_York", "1688000000"});
    EXPECT_EQ(summer.out, "2023-06-28T20:53:20-04:00\n");
    const Outcome json = run({"decode", "--format=json", "--zone=Asia/Kolkata", "1700000000"});
    EXPECT_EQ(json.status, 0);
    // The zone field holds the abbreviation in force at that instant, not the name passed to
    // --zone.
    EXPECT_NE(json.out.find("\"local\":\"2023-11-15T03:43:20+05:30\",\"zone\":\"IST\""),
              std::string::npos)
        << json.out;
}

// A zone that cannot be had is an error, never UTC under another name.
TEST(CommandLineTest, UnknownZonesAndUnusableTzAreErrors) {
    // Zone names that are paths, whether climbing out with ".." or absolute, are refused just like
    // unknown ones, even if such a file exists. An empty name is an error too and does not fall
    // back to UTC or TZ.
    const std::vector<std::string> unknown[] = {
        {"decode", "--zone=Nowhere/City", "1700000000"},
        {"decode", "--zone=../../etc/passwd", "1700000000"},
        {"decode", "--zone=/etc/localtime", "1700000000"},
        {"decode", "--zone=", "1700000000"},
        {"encode", "--zone=Nowhere/City", "2023-11-14"},
    };
    for (const auto& arguments : unknown) {
        SCOPED_TRACE(arguments[1]);
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(isOneLine(outcome.err)) << outcome.err;
        EXPECT_NE(outcome.err.find("unknown time zone"), std::string::npos) << outcome.err;
    }
    const ScopedTz nowhere("Nowhere/City");
    // JSON is in this list without --local because it includes the local time and so needs a
    // usable TZ.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"decode", "--local", "1700000000"},
          std::vector<std::string>{"decode", "--format=json", "1700000000"},
          std::vector<std::string>{"encode", "--local", "2023-11-14"}}) {
        SCOPED_TRACE(arguments[1]);
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_EQ(outcome.err,
                  "stamplet: " + arguments[0] + ": TZ='Nowhere/City' names no time zone\n");
    }
    // UTC text needs no zone, and so no usable TZ.
    EXPECT_EQ(run({"decode", "1700000000"}).out, "2023-11-14T22:13:20Z\n");
    EXPECT_EQ(run({"encode", "2023-11-14T22:13:20Z"}).out, "1700000000\n");
    EXPECT_EQ(run({"decode", "--local", "--zone=UTC", "1"}).status, 2);
}

TEST(CommandLineTest, EncodeTextsInEveryUnit) {
    // Counts are rounded down, not towards zero: 20.999 s stays at second 20, and half a second
    // before 1970 gives -1 rather than 0. A bare date means midnight, 80000 seconds before
    // 22:13:20, hence 1699920000.
    const Outcome seconds = run({"encode", "2023-11-14T22:13:20Z", "2023-11-15T03:43:20+05:30",
                                 "2023-11-14T22:13:20.999Z", "2023-11-14", "nonsense",
                                 "1969-12-31T23:59:59.5Z", "  2001-01-01T00:00:00Z\n"});
    EXPECT_EQ(seconds.status, 1);
    EXPECT_EQ(seconds.out, "1700000000\n1700000000\n1700000000\n1699920000\n\n-1\n978307200\n");
    EXPECT_EQ(seconds.err, "");

    struct UnitCase {
        const char* unit;
        const char* text;
        const char* count;
    };
    // Digits finer than the unit are dropped. Before 1970 the fraction still counts forward in
    // time: 23:59:58.25 is 1.75 s before the epoch, so -1750 ms. The last two cases need more than
    // a 64-bit integer; year 0 begins at -62167219200 s, and one nanosecond later gives the number
    // shown.
    const UnitCase cases[] = {
        {"--unit=s", "2023-11-14T22:13:20.123456789Z", "1700000000"},
        {"--unit=ms", "2023-11-14T22:13:20.123456789Z", "1700000000123"},
        {"--unit=us", "2023-11-14T22:13:20.123456789Z", "1700000000123456"},
        {"--unit=ns", "2023-11-14T22:13:20.123456789Z", "1700000000123456789"},
        {"--unit=ms", "1970-01-01T00:00:00.005Z", "5"},
        {"--unit=ms", "1969-12-31T23:59:59.5Z", "-500"},
        {"--unit=ms", "1969-12-31T23:59:58.25Z", "-1750"},
        {"--unit=ns", "1969-12-31T23:59:59Z", "-1000000000"},
        // Past what 64 bits of nanoseconds hold, written out exactly.
        {"--unit=ns", "9999-12-31T23:59:59.999999999Z", "253402300799999999999"},
        {"--unit=ns", "0000-01-01T00:00:00.000000001Z", "-62167219199999999999"},
    };
    for (const auto& [unit, text, count] : cases) {
        SCOPED_TRACE(std::string(unit) + " " + text);
        const Outcome outcome = run({"encode", unit, text});
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, std::string(count) + "\n");
    }
    EXPECT_EQ(run({"encode", "--unit", "us", "2023-11-14T22:13:20Z"}).out, "1700000000000000\n");
}

TEST(CommandLineTest, EncodeReadsTextsWithoutZoneInTheZoneGiven) {
    if (!zoneDatabaseHas("Europe/Berlin"))
        GTEST_SKIP() << "no zone database";
    // Berlin skips 02:00 to 03:00 on 2023-03-26 and shows 02:00 to 03:00 twice on 2023-10-29.
    const Outcome berlin =
        run({"encode", "--zone=Europe/Berlin", "2023-11-14", "2023-11-14T23:13:20",
             "2023-11-14T22:13:20Z", "2023-03-26T02:30:00", "2023-10-29T02:30:00"});
    EXPECT_EQ(berlin.status, 0);
    EXPECT_EQ(berlin.out, "1699916400\n1700000000\n1700000000\n1679794200\n1698539400\n");
    // TZ counts only with --local. Without it the same text is read as UTC and comes out 19800
    // seconds, or 5:30 hours, later.
    const ScopedTz kolkata("Asia/Kolkata");
    EXPECT_EQ(run({"encode", "--local", "2023-11-15T03:43:20"}).out, "1700000000\n");
    EXPECT_EQ(run({"encode", "2023-11-15T03:43:20"}).out, "1700019800\n"); // UTC
}

TEST(CommandLineTest, EncodeNowAndStandardInput) {
    // The clock is read on both sides of the call, so the result can be bounded without knowing
    // it. Both bounds are floored to milliseconds like the result; an unfloored lower bound could
    // exceed a correct answer from the same millisecond.
    const auto before = std::chrono::system_clock::now();
    const Outcome now = run({"encode", "--unit=ms", "now"});
    const auto after = std::chrono::system_clock::now();
    ASSERT_EQ(now.status, 0);
    const long long milliseconds = std::stoll(now.out);
    EXPECT_GE(milliseconds,
              std::chrono::floor<std::chrono::milliseconds>(before.time_since_epoch()).count());
    EXPECT_LE(milliseconds,
              std::chrono::floor<std::chrono::milliseconds>(after.time_since_epoch()).count());

    // Six lines, six answers: the empty line, the unreadable one and the one beyond the length
    // limit each give an empty line, and the last counts without a line feed.
    const Outcome lines =
        run({"encode"}, "2023-11-14T22:13:20Z\r\n\nnope\n" + std::string(5000, 'x') +
                            "\n  2023-11-14  \n2023-11-14T22:13:20Z");
    EXPECT_EQ(lines.status, 1);
    EXPECT_EQ(lines.out, "1700000000\n\n\n\n1699920000\n1700000000\n");
    EXPECT_EQ(run({"encode"}, "2023-11-14T22:13:20Z\n").status, 0);
}

TEST(CommandLineTest, EncodeUsageErrors) {
    // --kind and --format belong to decode and are unknown here. --unit and --zone at the end lack
    // their value, and --local together with --zone is refused because both name the zone to read
    // in.
    const std::vector<std::string> cases[] = {
        {"encode", "--unit=h", "now"},
        {"encode", "--unit"},
        {"encode", "--kind", "now"},
        {"encode", "--format=json"},
        {"encode", "-x", "now"},
        {"encode", "--zone"},
        {"encode", "--local", "--zone=UTC", "now"},
    };
    for (const auto& arguments : cases) {
        SCOPED_TRACE(arguments[1]);
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2);
        EXPECT_EQ(outcome.out, "");
        EXPECT_TRUE(isOneLine(outcome.err)) << outcome.err;
        EXPECT_NE(outcome.err.find("stamplet --help"), std::string::npos) << outcome.err;
    }
    const Outcome help = run({"encode", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("encode [OPTION...] [TEXT...]"), std::string::npos);
    EXPECT_NE(help.out.find("--zone=NAME"), std::string::npos);
    EXPECT_EQ(run({"encode", "--", "--unit=ms"}).out, "\n"); // a text, not an option
}

} // namespace
} // namespace stamplet
