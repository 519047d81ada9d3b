#pragma once

namespace stamplet {

// What the menu commands ask of the running program.
class ApplicationCommands {
public:
    virtual ~ApplicationCommands() = default;
    virtual void showAboutBox() = 0; // the standard about box, raised and activated
    virtual void quit() = 0;         // orderly shutdown, then exit status 0
};

} // namespace stamplet
