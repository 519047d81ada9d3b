#pragma once

#include <array>
#include <csignal>

namespace stamplet {

// The requests to end that the tray program answers with its orderly quit and exit status 0:
// SIGTERM, SIGINT, and SIGHUP, which a session sends as it ends at logout.
inline constexpr std::array<int, 3> kTerminationSignals = {SIGTERM, SIGINT, SIGHUP};

} // namespace stamplet
