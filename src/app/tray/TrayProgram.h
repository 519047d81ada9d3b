#pragma once

namespace stamplet {

// The tray program as a process: picks the desktop backend, starts Qt, makes sure only one
// copy runs, then runs the event loop until a quit or a termination signal.
class TrayProgram {
public:
    // Returns the exit status.
    static int run(int argc, char** argv);
};

} // namespace stamplet
