#pragma once

#include <functional>

namespace stamplet {

// Something that hears of every new owner of the X11 PRIMARY selection (XFixes).
class PrimarySelectionWatch {
public:
    virtual ~PrimarySelectionWatch() = default;
    // Calls `onChange` on the main thread at each change. Returns false when it cannot (no
    // XFixes); an empty handler stops the calls.
    virtual bool watchPrimarySelection(std::function<void()> onChange) = 0;
};

} // namespace stamplet
