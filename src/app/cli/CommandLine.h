#pragma once

#include <iosfwd>
#include <optional>

namespace stamplet {

// The command-line front of the `stamplet` binary.
class CommandLine {
public:
    // Runs a command-line command (`decode`, `--help`, `--version`, or a usage error) and
    // returns its exit status, or nothing when the arguments ask for the tray program.
    static std::optional<int> run(int argc, const char* const* argv, std::istream& in,
                                  std::ostream& out, std::ostream& err);
};

} // namespace stamplet
