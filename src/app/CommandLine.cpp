/*
 * Turns the program's arguments into an exit status, or into no value when there are none, the
 * case in which the tray program starts. The first argument selects the decode command, a fixed
 * text or a usage error; results go to one stream and complaints to the other. Decoding hands each
 * text to a DecodeCommand, which collects the output and keeps track of failures, so it has to be
 * flushed before the status is chosen.
 */
#include "app/CommandLine.h"

#include "app/DecodeCommand.h"

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace stamplet {

namespace {

constexpr int allRecognised = 0;
constexpr int someNotRecognised = 1;
constexpr int usageError = 2;

constexpr std::string_view helpText =
    R"(Usage: stamplet [COMMAND]
Shows copied and selected timestamps as ISO-8601 UTC text in the system tray.
Without a command, the tray program starts.

Commands:
  decode [TEXT...]  Print each TEXT as ISO-8601 UTC text, one line each, or an
                    empty line when it is not a recognised timestamp. Without
                    TEXT, each line of standard input is a text. Put -- before
                    texts that begin with --.

Options:
  -h, --help        Show this help and exit.
  --version         Show the version and exit.

Recognised texts (surrounding whitespace is ignored):
  Unix time         10 digits (seconds), 10 digits with a fraction,
                    13 digits (milliseconds), 16 digits (microseconds)
  object id         24 hexadecimal digits, the first 8 are seconds
  ULID              26 characters of Crockford base 32, either case
  UUID              hyphenated UUID of version 1, 6 or 7
  Snowflake id      17 to 19 digits (Twitter epoch)
Only instants from 2001-01-01T00:00:00Z to 2099-12-31T23:59:59Z are accepted.

Exit status of decode: 0 when every text was recognised, 1 when at least one
was not, 2 on a usage error or when input or output fails.
)";

// Arguments are echoed in error messages; control bytes would break the one-line message.
std::string printable(std::string_view argument) {
    // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable. The cast matters where
    // char is signed: such bytes would be negative and count as below 0x20.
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

int runDecode(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err) {
    // Index of the first text, after the program name and "decode".
    int first = 2;
    // Options come before the texts. A single "-" starts no option, so negative numbers stay
    // texts (which are not timestamps, and decode to an empty line).
    if (first < argc) {
        // Only this one argument can be an option; in "decode 5 --help" the last word is a text.
        const std::string_view argument = argv[first];
        if (isHelpOption(argument)) {
            out << helpText;
            return out ? allRecognised : usageError;
        }
        // With nothing after "--", first reaches argc and standard input is read.
        if (argument == "--")
            ++first;
        else if (argument.size() > 2 && argument.substr(0, 2) == "--")
            return reportUsageError(err, "decode: unknown option '" + printable(argument) + "'");
    }

    DecodeCommand command(out);
    if (first < argc) {
        for (int index = first; index < argc; ++index)
            command.decode(argv[index]);
    } else if (!command.decodeLines(in)) {
        // Lines decoded before the read failed are still written; the status is 2 whether or not
        // this succeeds.
        command.flush();
        err << "stamplet: cannot read standard input\n";
        return usageError;
    }
    // Also catches a write that failed earlier, since decodeLines returns true in that case and
    // flush keeps reporting the failure.
    if (!command.flush()) {
        err << "stamplet: cannot write the output\n";
        return usageError;
    }
    return command.allRecognised() ? allRecognised : someNotRecognised;
}

int runStandalone(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  std::string_view text) {
    if (argc > 2)
        return reportUsageError(err, "unexpected argument '" + printable(argv[2]) + "'");
    out << text;
    // Pushes buffered text out so that a write error shows in the stream state tested next.
    out.flush();
    return out ? allRecognised : usageError;
}

} // namespace

std::optional<int> CommandLine::run(int argc, const char* const* argv, std::istream& in,
                                    std::ostream& out, std::ostream& err) {
    // Must come first, as argv[1] is a null pointer when argc is 1.
    if (argc <= 1)
        return std::nullopt;
    const std::string_view command = argv[1];
    if (command == "decode")
        return runDecode(argc, argv, in, out, err);
    if (isHelpOption(command))
        return runStandalone(argc, argv, out, err, helpText);
    if (command == "--version")
        return runStandalone(argc, argv, out, err, "stamplet " STAMPLET_VERSION "\n");
    // An empty argument has no front character, so it is reported below as an unknown command.
    if (!command.empty() && command.front() == '-')
        return reportUsageError(err, "unknown option '" + printable(command) + "'");
    return reportUsageError(err, "unknown command '" + printable(command) + "'");
}

} // namespace stamplet
