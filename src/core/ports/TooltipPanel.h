#pragma once

#include "core/ports/ScreenPoint.h"

#include <string>

namespace stamplet {

// The one floating tooltip window. Built once; only shown, moved, restyled and hidden.
class TooltipPanel {
public:
    virtual ~TooltipPanel() = default;

    // Restyles from the stored preferences, sizes to the text and places the panel next to the
    // pointer, then brings it to the front without focus.
    virtual void show(const std::string& text, ScreenPoint cursor) = 0;
    // Takes the panel off the screen if it is visible; otherwise does nothing.
    virtual void hide() = 0;
};

} // namespace stamplet
