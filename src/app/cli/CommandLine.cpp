/*
 * Turns the program's arguments into a run of decode or encode, or into the help or version text,
 * and the outcome into an exit status. run() branches on argv[1]. A command's arguments are parsed
 * in full, usage errors are answered before --help and --version, and the zone is settled before
 * any result is written. Both commands share one template for parsing and one for running, and
 * supply only their own options and member functions. Results pass through a BufferedOutput that
 * is flushed before the status is chosen, while messages go to the error stream.
 */
#include "app/cli/CommandLine.h"

#include "app/cli/BufferedOutput.h"
#include "app/cli/DecodeCommand.h"
#include "app/cli/EncodeCommand.h"
#include "platform/posix/SystemClock.h"
#include "platform/posix/SystemTimeZone.h"
#include "platform/posix/ZoneInfoDatabase.h"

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

// Success is also the status of --help and --version, and usageError also covers unknown zones and
// failed input or output. That leaves 1 to mean just that some text was not recognised.
constexpr int allRecognised = 0;
constexpr int someNotRecognised = 1;
constexpr int usageError = 2;

// Adjacent literals are joined at compile time, so STAMPLET_VERSION has to be a quoted string
// literal.
constexpr std::string_view versionText = "stamplet " STAMPLET_VERSION "\n";

// The limits and dates in this text are typed in by hand, so a change to what the commands accept
// has to be repeated here. The text starts right after the parenthesis, as a line break there
// would be printed too.
constexpr std::string_view helpText =
    R"(Usage: stamplet [COMMAND]
Shows copied and selected timestamps as ISO-8601 text in the system tray, in
UTC or in the time zone chosen in its settings.
Without a command, the tray program starts.

Commands:
  decode [OPTION...] [TEXT...]
                    Print each TEXT as ISO-8601 UTC text, one line each, or an
                    empty line when it is not a recognised timestamp. Without
                    TEXT, each line of standard input is a text. Options may
                    come before or after the texts; -- ends them.
  encode [OPTION...] [TEXT...]
                    The other way: print each TEXT, an ISO-8601 / RFC 3339
                    time or "now", as Unix seconds, one line each, or an empty
                    line when it is no such time. Texts and options as for
                    decode.

Options of decode:
  --local           Print the time in the local time zone (TZ, else the
                    system's zone, else UTC) with its offset, e.g.
                    2023-11-14T23:13:20+01:00.
  --zone=NAME       The same in the time zone NAME of the system's zone
                    database, e.g. Asia/Kolkata or America/New_York.
  --kind            Add a tab and what the text was read as, e.g. unix-seconds.
  --format=FORMAT   text (the default) or json: one JSON object per line with
                    the input, kind, utc, epochMilliseconds, local, zone and
                    otherReadings, or "recognised":false.

Options of encode:
  --unit=UNIT       s (seconds, the default), ms, us or ns; the count is
                    truncated toward the past.
  --local, --zone=NAME
                    Read texts without Z or an offset, and dates alone, in the
                    local time zone or in NAME instead of UTC.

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

Times that encode reads (years 0000 to 9999):
  2023-11-14T22:13:20Z, 2023-11-14T22:13:20.500Z, 2023-11-15T03:43:20+05:30,
  2023-11-14 22:13:20 (no zone: UTC, or --local/--zone), 2023-11-14T22:13Z,
  2023-11-14 (its midnight), now. In a time that a change of the clock skips,
  the offset before the change applies; of a time that occurs twice, the first.

Exit status: 0 when every text was recognised, 1 when at least one was not,
2 on a usage error, an unknown time zone, or when input or output fails.
)";

// Arguments are echoed in error messages; control bytes would break the one-line message.
std::string printable(std::string_view argument) {
    std::string shown(argument);
    // Bytes from 0x80 up are kept, so UTF-8 text stays readable. The cast matters where char is
    // signed: such a byte would be negative there, compare below 0x20 and turn into '?'.
    for (char& character : shown)
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7F)
            character = '?';
    return shown;
}

int reportUsageError(std::ostream& err, std::string_view message) {
    err << "stamplet: " << message << " (try 'stamplet --help')\n";
    return usageError;
}

// An error that is not one of usage (an unknown zone): the same status, without the hint.
int reportError(std::ostream& err, std::string_view message) {
    err << "stamplet: " << message << '\n';
    return usageError;
}

// UTC, for decode's text form, which needs no zone.
class FixedUtc final : public TimeZoneSource {
public:
    LocalOffset offsetAt(std::int64_t) const override {
        LocalOffset utc;
        utc.setName("UTC");
        return utc;
    }
};

// Serves both levels: "stamplet -h" and "stamplet decode -h" print the same text.
bool isHelpOption(std::string_view argument) {
    return argument == "--help" || argument == "-h";
}

// Writes a whole text to the output; a failed write is reported with its reason.
int writeText(std::ostream& out, std::ostream& err, std::string_view text) {
    BufferedOutput output(out);
    output.append(text);
    // Flushed here and not left to the destructor, which drops the result and with it the reason
    // for a failure.
    if (!output.flush()) {
        err << "stamplet: cannot write the output: " << output.failure() << '\n';
        return usageError;
    }
    return allRecognised;
}

// An argument that starts with "-" and a letter, or "--" and anything, is an option; so "-"
// alone and negative numbers stay texts (which are not timestamps).
bool looksLikeOption(std::string_view argument) {
    // The length is checked first because "-" alone has no second character to look at. "-5" gets
    // as far as the last test and fails it, while "-x" and "--" pass.
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    const char next = argument[1];
    return next == '-' || (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z');
}

// What decode and encode share: texts, the zone options, --help and --version.
struct CommandArguments {
    // Views into argv, not copies, so they hold only as long as argv does.
    std::vector<std::string_view> texts;
    bool help = false;
    bool version = false;
    bool local = false;
    // Empty and absent differ: "--zone=" stores an empty name, which still counts as asking for a
    // zone.
    std::optional<std::string_view> zone;
    std::string error; // a usage error, when not empty
};

struct DecodeArguments : CommandArguments {
    // The parser leaves options.local alone; runDecode() derives it from --local and --zone.
    DecodeCommand::Options options;
};

struct EncodeArguments : CommandArguments {
    EncodeCommand::Unit unit = EncodeCommand::Unit::seconds;
};

// Reads the arguments of a command from argv[2] on. `own` takes the command's own options: it
// answers false for an option it does not know, and may take the value of one (an argument of
// its own, given as `--name=value` or `--name value`) through `value`.
template <class Arguments, class Own>
Arguments parseArguments(std::string_view command, int argc, const char* const* argv, Own own) {
    Arguments parsed;
    bool optionsEnded = false;
    // argv[0] is the program and argv[1] the command. The loop ends at the first error, so that is
    // the one reported. It does not end at --help, so a wrong option after it still gives a usage
    // error.
    for (int index = 2; index < argc && parsed.error.empty(); ++index) {
        const std::string_view argument = argv[index];
        // --name=value, or --name followed by the value.
        auto value = [&](std::string_view name,
                         std::string_view wanted) -> std::optional<std::string_view> {
            // In "--zone=UTC" the name is 6 bytes long, the '=' is at index 6 and the value starts
            // at 7. An empty value passes here and is left for the lookup or comparison that
            // follows.
            if (argument.size() > name.size() && argument.starts_with(name) &&
                argument[name.size()] == '=')
                return argument.substr(name.size() + 1);
            // Advancing index makes the loop skip the value, which would otherwise be read as a
            // text: with --zone at index 2 the value is argv[3] and the loop goes on at 4. The
            // next argument is taken even when it starts with '-'.
            if (index + 1 < argc)
                return std::string_view(argv[++index]);
            parsed.error = std::string(command) + ": " + std::string(name) +
                           " needs a value: " + std::string(wanted);
            return std::nullopt;
        };
        // Has to be asked before value(), which would take the next argument for an option that
        // merely resembles the name. "--zones" does not match "--zone", since the byte after the
        // name is 's' and not '='.
        auto named = [&](std::string_view name) {
            return argument == name ||
                   (argument.starts_with(name) && argument.size() > name.size() &&
                    argument[name.size()] == '=');
        };
        // Once "--" has been seen this branch takes all that follows, so a second "--" or a
        // "--kind" after it is a text.
        if (optionsEnded || !looksLikeOption(argument)) {
            parsed.texts.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (isHelpOption(argument)) {
            parsed.help = true;
        } else if (argument == "--version") {
            parsed.version = true;
        } else if (argument == "--local") {
            parsed.local = true;
        } else if (named("--zone")) {
            if (const auto zone = value("--zone", "a time zone name such as Europe/Berlin"))
                parsed.zone = *zone;
        } else if (!own(parsed, argument, named, value)) {
            // A message that own has already set is more exact than this one, so it is not
            // overwritten.
            if (parsed.error.empty())
                parsed.error =
                    std::string(command) + ": unknown option '" + printable(argument) + "'";
        }
    }
    // Checked after the loop because the two options may come in either order, and only without an
    // earlier error, which would otherwise be replaced.
    if (parsed.error.empty() && parsed.local && parsed.zone)
        parsed.error = std::string(command) + ": --local and --zone exclude each other";
    return parsed;
}

DecodeArguments parseDecodeArguments(int argc, const char* const* argv) {
    return parseArguments<DecodeArguments>(
        "decode", argc, argv,
        [](DecodeArguments& parsed, std::string_view argument, auto named, auto value) {
            // Compared whole because it takes no value: "--kind=x" matches nothing here and is
            // reported as an unknown option.
            if (argument == "--kind") {
                parsed.options.kind = true;
                return true;
            }
            if (!named("--format"))
                return false;
            const auto format = value("--format", "text or json");
            // The value is missing and value() has already set the error; true only says that the
            // option itself is known.
            if (!format)
                return true;
            // Case matters, so "JSON" is an error. When the option is repeated the last one
            // counts: "--format=json --format=text" gives text.
            if (*format == "text")
                parsed.options.format = DecodeCommand::Format::text;
            else if (*format == "json")
                parsed.options.format = DecodeCommand::Format::json;
            else
                parsed.error =
                    "decode: unknown format '" + printable(*format) + "' (use text or json)";
            return true;
        });
}

EncodeArguments parseEncodeArguments(int argc, const char* const* argv) {
    return parseArguments<EncodeArguments>(
        "encode", argc, argv,
        [](EncodeArguments& parsed, std::string_view, auto named, auto value) {
            // Each option of encode's own takes a value, so named() is enough and the argument
            // itself stays unused.
            if (!named("--unit"))
                return false;
            const auto unit = value("--unit", "s, ms, us or ns");
            if (!unit)
                return true;
            // Without --unit this is not reached and the unit keeps its default, seconds.
            if (*unit == "s")
                parsed.unit = EncodeCommand::Unit::seconds;
            else if (*unit == "ms")
                parsed.unit = EncodeCommand::Unit::milliseconds;
            else if (*unit == "us")
                parsed.unit = EncodeCommand::Unit::microseconds;
            else if (*unit == "ns")
                parsed.unit = EncodeCommand::Unit::nanoseconds;
            else
                parsed.error =
                    "encode: unknown unit '" + printable(*unit) + "' (use s, ms, us or ns)";
            return true;
        });
}

// For the terminal, like the other lines on standard error: English and fixed.
std::string terminalHint(std::string_view command) {
    return "stamplet " + std::string(command) +
           ": type one text per line; press Ctrl+D at the start of a line to end\n";
}

// The zones a command may need: the one --zone names, or the local one. A zone that cannot be
// had is an error, never UTC in disguise.
class CommandZones {
public:
    CommandZones() : local_(database_) {}

    // The zone --zone names, or the local zone; nothing, with a message in `error`, when it is
    // unknown or TZ names no zone.
    const TimeZoneSource* zone(std::string_view command, const CommandArguments& arguments,
                               std::string& error) {
        // A zone named by --zone is looked up before TZ is considered, so an unusable TZ does not
        // stop a command that does not depend on it.
        if (arguments.zone) {
            if (const TimeZoneSource* named = database_.zone(*arguments.zone))
                return named;
            error = std::string(command) + ": unknown time zone '" + printable(*arguments.zone) +
                    "' (the names are those of " + database_.folder() + ")";
            return nullptr;
        }
        if (!local_.unusableSetting().empty()) {
            error = std::string(command) + ": TZ='" + printable(local_.unusableSetting()) +
                    "' names no time zone";
            return nullptr;
        }
        // Points into this object, so the CommandZones must outlive whatever uses the zone.
        return &local_;
    }

private:
    // Must stay declared before local_: members are constructed in this order, and local_ is given
    // the database in the constructor.
    ZoneInfoDatabase database_;
    SystemTimeZone local_;
};

// Runs a command's texts, or its standard input's lines; the exit status.
template <class Command>
int runTexts(Command& command, std::string_view name, const std::vector<std::string_view>& texts,
             std::istream& in, BufferedOutput& output, std::ostream& err,
             void (Command::*one)(std::string_view), bool (Command::*lines)(std::istream&)) {
    // Stays true when texts were given as arguments, since the input is then not read at all.
    bool readOk = true;
    if (!texts.empty()) {
        for (const std::string_view text : texts)
            (command.*one)(text);
    } else {
        // Someone typing at a terminal would otherwise wait on a silent program; a pipe or a
        // file gets no such line.
        if (in.rdbuf() == std::cin.rdbuf() && ::isatty(STDIN_FILENO) == 1)
            err << terminalHint(name) << std::flush;
        // Reached only without texts on the command line; "decode --" with nothing after it
        // therefore reads standard input too.
        readOk = (command.*lines)(in);
    }
    // Flushed before a read error is reported, so the results of the lines read until then still
    // come out. If both fail, the write error is the one shown.
    if (!output.flush()) {
        err << "stamplet: cannot write the output: " << output.failure() << '\n';
        return usageError;
    }
    if (!readOk) {
        err << "stamplet: cannot read standard input: " << command.readFailure() << '\n';
        return usageError;
    }
    // Looked at last: a failed read or write gives 2 even when some text was not recognised
    // either.
    return command.allRecognised() ? allRecognised : someNotRecognised;
}

int runDecode(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err) {
    DecodeArguments arguments = parseDecodeArguments(argc, argv);
    // The order sets the precedence: an error wins over --help, and --help over --version. None of
    // the three needs a zone, so a bad TZ does not get in their way.
    if (!arguments.error.empty())
        return reportUsageError(err, arguments.error);
    if (arguments.help)
        return writeText(out, err, helpText);
    if (arguments.version)
        return writeText(out, err, versionText);

    CommandZones zones;
    std::string zoneError;
    // JSON always has the local time; the text form only with --local or --zone.
    const bool needsZone = arguments.local || arguments.zone ||
                           arguments.options.format == DecodeCommand::Format::json;
    // Static, so the object exists once and its address stays valid after this call.
    static const FixedUtc utc;
    // The zones are asked only when needed. With a TZ that names no zone, "decode 1700000000"
    // still works, while adding --format=json ends in an error.
    const TimeZoneSource* zone = needsZone ? zones.zone("decode", arguments, zoneError) : &utc;
    if (zone == nullptr)
        return reportError(err, zoneError);
    // JSON alone does not set this, although it needed a zone above; only the two zone options do.
    arguments.options.local = arguments.local || arguments.zone.has_value();
    // Declared after zones and before command, so that command is destroyed first and the output
    // and zone it was given outlast it.
    BufferedOutput output(out);
    DecodeCommand command(output, arguments.options, *zone);
    return runTexts(command, "decode", arguments.texts, in, output, err, &DecodeCommand::decode,
                    &DecodeCommand::decodeLines);
}

int runEncode(int argc, const char* const* argv, std::istream& in, std::ostream& out,
              std::ostream& err) {
    const EncodeArguments arguments = parseEncodeArguments(argc, argv);
    if (!arguments.error.empty())
        return reportUsageError(err, arguments.error);
    if (arguments.help)
        return writeText(out, err, helpText);
    if (arguments.version)
        return writeText(out, err, versionText);

    CommandZones zones;
    std::string zoneError;
    // Stays null when neither zone option is given, which is how encode is told that no zone was
    // chosen. After a lookup, null means failure instead, hence the check inside the branch.
    const TimeZoneSource* zone = nullptr;
    if (arguments.local || arguments.zone) {
        zone = zones.zone("encode", arguments, zoneError);
        if (zone == nullptr)
            return reportError(err, zoneError);
    }
    const SystemClock clock;
    BufferedOutput output(out);
    EncodeCommand command(output, arguments.unit, zone, clock);
    // The member pointers tell the shared template which functions take one text and which the
    // whole input.
    return runTexts(command, "encode", arguments.texts, in, output, err, &EncodeCommand::encode,
                    &EncodeCommand::encodeLines);
}

int runStandalone(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  std::string_view text) {
    // --help and --version stand alone at this level: "stamplet --version x" is a usage error that
    // names x, the first argument too many.
    if (argc > 2)
        return reportUsageError(err, "unexpected argument '" + printable(argv[2]) + "'");
    return writeText(out, err, text);
}

} // namespace

std::optional<int> CommandLine::run(int argc, const char* const* argv, std::istream& in,
                                    std::ostream& out, std::ostream& err) {
    // No value means that no command was given, as opposed to any exit status, 0 included.
    if (argc <= 1)
        return std::nullopt;
    const std::string_view command = argv[1];
    if (command == "decode")
        return runDecode(argc, argv, in, out, err);
    if (command == "encode")
        return runEncode(argc, argv, in, out, err);
    if (isHelpOption(command))
        return runStandalone(argc, argv, out, err, helpText);
    if (command == "--version")
        return runStandalone(argc, argv, out, err, versionText);
    // Only the wording differs from here on, the status is the same. The emptiness check guards
    // front(), and an empty argument is reported as an unknown command.
    if (!command.empty() && command.front() == '-')
        return reportUsageError(err, "unknown option '" + printable(command) + "'");
    return reportUsageError(err, "unknown command '" + printable(command) + "'");
}

} // namespace stamplet
