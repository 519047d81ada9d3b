#pragma once

#include "platform/Application.h"

#include <functional>

namespace stamplet {

// What the menu commands ask of the running Qt application.
class QtApplicationCommands : public Application {
public:
    explicit QtApplicationCommands(std::function<void()> showAbout);

    void activate() override;
    void showAboutPanel() override;
    void terminate() override;

private:
    std::function<void()> showAbout_;
};

} // namespace stamplet
