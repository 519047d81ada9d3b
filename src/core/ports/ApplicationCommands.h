#pragma once

#include <string>

namespace stamplet {

// What the menu commands ask of the running program.
class ApplicationCommands {
public:
    virtual ~ApplicationCommands() = default;
    virtual void showAboutBox() = 0; // the standard about box, raised and activated
    virtual void quit() = 0;         // orderly shutdown, then exit status 0
    // Tells the user that what they asked for did not happen: `what` is one sentence, `why`
    // the reason. It does not wait for the user; the program carries on.
    virtual void reportFailure(const std::string& what, const std::string& why) = 0;
};

} // namespace stamplet
