#pragma once

namespace stamplet {

// The application object: what the menu commands ask of the running program.
class Application {
public:
    virtual ~Application() = default;
    virtual void activate() = 0;       // bring the program to the front
    virtual void showAboutPanel() = 0; // the standard about box
    virtual void terminate() = 0;      // orderly shutdown, then exit status 0
};

} // namespace stamplet
