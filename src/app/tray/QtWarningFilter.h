#pragma once

namespace stamplet {

// Keeps Qt's own warnings out of the way of faults that the program reports itself, so that each
// fault is said in exactly one line: what is wrong with the runtime directory is said by the
// single-instance lock that lives there, and a lost X display in the program's own words.
// Every other message goes where Qt would send it.
class QtWarningFilter {
public:
    // For the rest of the process; before QApplication is made, which warns as it starts.
    static void install();
};

} // namespace stamplet
