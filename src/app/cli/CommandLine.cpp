#include "app/cli/CommandLine.h"

#include "app/cli/BufferedOutput.h"
#include "app/cli/DecodeCommand.h"
#include "platform/posix/SystemTimeZone.h"

#include <iostream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

namespace stamplet {

namespace {

constexpr int allRecognised = 0;
constexpr int someNotRecognised = 1;
constexpr int usageError = 2;

constexpr std::string_view versionText = "stamplet " STAMPLET_VERSION "\n";

constexpr std::string_view helpText =
    R"(Usage: stamplet [COMMAND]
Shows copied and selected timestamps as ISO-8601 UTC text in the system tray.
Without a command, the tray program starts.

Commands:
  decode [OPTION...] [TEXT...]
                    Print each TEXT as ISO-8601 UTC text, one line each, or an
                    empty line when it is not a recognised timestamp. Without
                    TEXT, each line of standard input is a text. Options may
                    come before or after the texts; -- ends them.

Options of decode:
  --local           Print the time in the local time zone (TZ, else the
                    system's zone, else UTC) with its offset, e.g.
                    2023-11-14T23:13:20+01:00.
  --kind            Add a tab and what the text was read as, e.g. unix-seconds.
  --format=FORMAT   text (the default) or json: one JSON object per line with
                    the input, kind, utc, epochMilliseconds, local, zone and
                    otherReadings, or "recognised":false.

Options:
  -h, --help        Show this help and exit.
  --version         Show the version and exit.

Recognised texts (surrounding whitespace is ignored; at most 4096 bytes):
  Unix time         10 digits (seconds), 10 digits with a fraction,
                    13 digits (milliseconds), 16 digits (microseconds)
  object id         24 hexadecimal digits, the first 8 are seconds
  ULID              26 characters of Crockford base 32, either case
  UUID              hyphenated UUID of version 1, 6 or 7
  Snowflake id      17 to 19 digits (Twitter epoch)
Only instants from 2001-01-01T00:00:00Z to 2099-12-31T23:59:59Z are accepted.
Other readings: 19 digits may also be Unix nanoseconds, and 17 to 19 digits a
Snowflake id with Discord's epoch (2015); JSON output lists them.

Exit status: 0 when every text was recognised, 1 when at least one was not,
2 on a usage error or when input or output fails.
)";

// Arguments are echoed in error messages; control bytes would break the one-line message.
std::string printable(std::string_view argument) {
    std::string shown(argument);
    for (char& character : shown)
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F)
            character = '?';
    return shown;
}

int reportUsageError(std::ostream& err, std::string_view message) {
    err << "stamplet: " << message << " (try 'stamplet --help')\n";
    return usageError;
}

bool isHelpOption(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// Writes a whole text to the output; a failed write is reported with its reason.
int writeText(std::ostream& out, std::ostream& err, std::string_view text) {
    BufferedOutput output(out);
    output.append(text);
    if (!output.flush()) {
        err << "stamplet: cannot write the output: " << output.failure() << '\n';
        return usageError;
    }
    return allRecognised;
}

// An argument that starts with "-" and a letter, or "--" and anything, is an option; so "-"
// alone and negative numbers stay texts (which are not timestamps).
bool looksLikeOption(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    const char next = argument[1];
    return next == '-' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
}

struct DecodeArguments {
    DecodeCommand::Options options;
    std::vector<std::string_view> texts;
    bool help = false;
    bool version = false;
    std::string error; // a usage error, when not empty
};

DecodeArguments usageProblem(std::string message) {
    DecodeArguments arguments;
    arguments.error = std::move(message);
    return arguments;
}

DecodeArguments parseDecodeArguments(int argc, const char* const* argv) {
    DecodeArguments parsed;
    bool optionsEnded = false;
    for (int index = 2; index < argc; ++index) {
        const std::string_view argument = argv[index];
        if (optionsEnded || !looksLikeOption(argument)) {
            parsed.texts.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (isHelpOption(argument)) {
            parsed.help = true;
        } else if (argument == "--version") {
            parsed.version = true;
        } else if (argument == "--local") {
            parsed.options.local = true;
        } else if (argument == "--kind") {
            parsed.options.kind = true;
        } else if (argument == "--format" || argument.starts_with("--format=")) {
            std::string_view value;
            if (argument != "--format")
                value = argument.substr(std::string_view("--format=").size());
            else if (index + 1 < argc)
                value = argv[++index];
            else
                return usageProblem("decode: --format needs a value: text or json");
            if (value == "text")
                parsed.options.format = DecodeCommand::Format::text;
            else if (value == "json")
                parsed.options.format = DecodeCommand::Format::json;
            else
                return usageProblem("decode: unknown format '" + printable(value) +
                                    "' (use text or json)");
        } else {
            return usageProblem("decode: unknown option '" + printable(argument) + "'");
        }
    }
    return parsed;
}

// For the terminal, like the other lines on standard error: English and fixed.
constexpr std::string_view terminalHint =
    "stamplet decode: type one text per line; press Ctrl+D at the start of a line to end\n";

int runDecode(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err) {
    const DecodeArguments arguments = parseDecodeArguments(argc, argv);
    if (!arguments.error.empty())
        return reportUsageError(err, arguments.error);
    if (arguments.help)
        return writeText(out, err, helpText);
    if (arguments.version)
        return writeText(out, err, versionText);

    SystemTimeZone::reload();
    const SystemTimeZone zone;
    BufferedOutput output(out);
    DecodeCommand command(output, arguments.options, zone);
    bool readOk = true;
    if (!arguments.texts.empty()) {
        for (const std::string_view text : arguments.texts)
            command.decode(text);
    } else {
        // Someone typing at a terminal would otherwise wait on a silent program; a pipe or a
        // file gets no such line.
        if (in.rdbuf() == std::cin.rdbuf() && ::isatty(STDIN_FILENO) == 1)
            err << terminalHint << std::flush;
        readOk = command.decodeLines(in);
    }
    if (!output.flush()) {
        err << "stamplet: cannot write the output: " << output.failure() << '\n';
        return usageError;
    }
    if (!readOk) {
        err << "stamplet: cannot read standard input: " << command.readFailure() << '\n';
        return usageError;
    }
    return command.allRecognised() ? allRecognised : someNotRecognised;
}

int runStandalone(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  std::string_view text) {
    if (argc > 2)
        return reportUsageError(err, "unexpected argument '" + printable(argv[2]) + "'");
    return writeText(out, err, text);
}

} // namespace

std::optional<int> CommandLine::run(int argc, const char* const* argv, std::istream& in,
                                    std::ostream& out, std::ostream& err) {
    if (argc <= 1)
        return std::nullopt;
    const std::string_view command = argv[1];
    if (command == "decode")
        return runDecode(argc, argv, in, out, err);
    if (isHelpOption(command))
        return runStandalone(argc, argv, out, err, helpText);
    if (command == "--version")
        return runStandalone(argc, argv, out, err, versionText);
    if (!command.empty() && command.front() == '-')
        return reportUsageError(err, "unknown option '" + printable(command) + "'");
    return reportUsageError(err, "unknown command '" + printable(command) + "'");
}

} // namespace stamplet
