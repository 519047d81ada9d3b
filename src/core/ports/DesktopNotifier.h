#pragma once

namespace stamplet {

// The desktop's notifications (the bubbles a desktop shows and keeps in its message list).
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;

    // Tells the user that the tray item has found no place to show itself, and what would give
    // it one on this desktop.
    virtual void notifyTrayItemUnseen() = 0;
};

} // namespace stamplet
