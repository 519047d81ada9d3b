#pragma once

#include "core/ports/PointerLocator.h"

namespace stamplet {

// The pointer position from Qt, in the upward-growing frame of the placement rules.
class QtPointerLocator : public PointerLocator {
public:
    ScreenPoint position() const override;
};

} // namespace stamplet
