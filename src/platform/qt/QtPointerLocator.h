#pragma once

#include "core/ports/PointerLocator.h"

namespace stamplet {

// The pointer position from Qt (QCursor::pos).
class QtPointerLocator : public PointerLocator {
public:
    ScreenPoint position() const override;
};

} // namespace stamplet
