#pragma once

namespace stamplet {

// The settings window as the "Settings…" command sees it: built once, then shown again.
class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;
    virtual void showWindow() = 0;
    // Raises the window above the others and gives it the keyboard focus.
    virtual void raiseAndActivate() = 0;
};

} // namespace stamplet
