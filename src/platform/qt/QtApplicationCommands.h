#pragma once

#include "core/ports/ApplicationCommands.h"

#include <functional>

namespace stamplet {

// What the menu commands ask of the running Qt application.
class QtApplicationCommands : public ApplicationCommands {
public:
    explicit QtApplicationCommands(std::function<void()> showAbout);

    void showAboutBox() override;
    void quit() override;

private:
    std::function<void()> showAbout_;
};

} // namespace stamplet
