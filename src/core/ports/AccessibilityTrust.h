#pragma once

namespace stamplet {

// Whether the program may read other applications' selections.
class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    virtual bool isTrusted() const = 0;    // never prompts
    virtual void promptUserForTrust() = 0; // tells the user once what is missing
};

} // namespace stamplet
