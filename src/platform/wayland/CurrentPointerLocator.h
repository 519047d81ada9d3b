#pragma once

#include "core/ports/PointerLocator.h"

#include <optional>
#include <utility>

namespace stamplet {

// The pointer locator of the compositor connection in use, for those who keep one locator for
// the whole run while connections come and go. Without a connection the position is unknown.
class CurrentPointerLocator : public PointerLocator {
public:
    void setCurrent(PointerLocator* locator) { current_ = locator; }

    void locate(Handler handler) override {
        if (current_)
            current_->locate(std::move(handler));
        else
            handler(std::nullopt);
    }

private:
    PointerLocator* current_ = nullptr;
};

} // namespace stamplet
