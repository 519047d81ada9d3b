#pragma once

#include "core/ports/PointerLocator.h"

namespace stamplet {

// The pointer position from Qt (QCursor::pos), answered at once.
class QtPointerLocator : public PointerLocator {
public:
    void locate(Handler handler) override;
};

} // namespace stamplet
