#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace stamplet {
namespace {

using namespace std::string_literals;

struct Outcome {
    std::optional<int> status;
    std::string out;
    std::string err;
};

Outcome run(std::vector<std::string> arguments, const std::string& input = {}) {
    arguments.insert(arguments.begin(), "stamplet");
    std::vector<const char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(argument.c_str());
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const auto status = CommandLine::run(static_cast<int>(argv.size()), argv.data(), in, out, err);
    return {status, out.str(), err.str()};
}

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
        EXPECT_NE(outcome.out.find("decode [TEXT...]"), std::string::npos) << option;
        EXPECT_EQ(outcome.err, "") << option;
    }
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("stamplet ", 0), 0u);
    EXPECT_TRUE(isOneLine(version.out));
}

TEST(CommandLineTest, UsageErrorsExitWithTwoAndOneLineOnStandardError) {
    const std::vector<std::vector<std::string>> cases = {{"frobnicate"},
                                                         {"--frobnicate"},
                                                         {"-x"},
                                                         {""},
                                                         {"--help", "extra"},
                                                         {"--version", "extra"},
                                                         {"decode", "--utc", "1700000000"},
                                                         {"line\nbreak"}};
    for (const auto& arguments : cases) {
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.status, 2) << arguments.front();
        EXPECT_EQ(outcome.out, "") << arguments.front();
        EXPECT_TRUE(isOneLine(outcome.err)) << outcome.err;
    }
}

TEST(CommandLineTest, DecodeArgumentsGiveOneLineEach) {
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
    const Outcome outcome = run({"decode", "hello", "1700000000", "-1700000000", ""});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "\n2023-11-14T22:13:20Z\n\n\n");
    EXPECT_EQ(outcome.err, "");
}

TEST(CommandLineTest, DecodeOptions) {
    const Outcome help = run({"decode", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("decode [TEXT...]"), std::string::npos);

    // After "--" everything is a text, even what looks like an option.
    const Outcome texts = run({"decode", "--", "--help", "1700000000"});
    EXPECT_EQ(texts.status, 1);
    EXPECT_EQ(texts.out, "\n2023-11-14T22:13:20Z\n");
}

struct StdinCase {
    const char* name;
    std::string input;
    std::string output;
    int status;
};

TEST(CommandLineTest, DecodeStandardInputLineByLine) {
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

TEST(CommandLineTest, DecodeLinesLongerThanAReadBlock) {
    const std::string padding(300000, ' ');
    const std::string input = padding + "1700000000" + padding + "\n" + std::string(200000, 'x') +
                              "\n" + padding + "1700000000123";
    const Outcome outcome = run({"decode"}, input);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "2023-11-14T22:13:20Z\n\n2023-11-14T22:13:20.123Z\n");
}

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
    out.setstate(std::ios::badbit);
    EXPECT_EQ(CommandLine::run(3, argv, in, out, err), 2);
    EXPECT_TRUE(isOneLine(err.str()));
}

} // namespace
} // namespace stamplet
