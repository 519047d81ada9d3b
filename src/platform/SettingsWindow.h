#pragma once

namespace stamplet {

// The settings window as the "Settings…" command sees it: built once, then shown again.
class SettingsWindow {
public:
    virtual ~SettingsWindow() = default;
    virtual void showWindow() = 0;
    virtual void makeKeyAndOrderFront() = 0;
};

} // namespace stamplet
