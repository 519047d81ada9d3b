#pragma once

#include "core/ports/ScreenPoint.h"

namespace stamplet {

// Where the mouse pointer is right now.
class PointerLocator {
public:
    virtual ~PointerLocator() = default;
    virtual ScreenPoint position() const = 0;
};

} // namespace stamplet
