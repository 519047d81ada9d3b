#include "app/CommandLine.h"

#include <ostream>

namespace stamplet {

std::optional<int> CommandLine::run(int argc, const char* const* /*argv*/, std::istream& /*in*/,
                                    std::ostream& /*out*/, std::ostream& err) {
    if (argc <= 1)
        return std::nullopt;
    err << "stamplet: the command line is not built yet\n";
    return 2;
}

} // namespace stamplet
