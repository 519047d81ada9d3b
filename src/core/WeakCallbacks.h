#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace stamplet {

// Callbacks that an owner hands to timers, monitors and asynchronous reads which may outlive it.
// Each callback holds the owner weakly and does nothing once the owner's WeakCallbacks member is
// destroyed, so no callback ever reaches a dead owner. Everything runs on the main thread.
template <typename Owner> class WeakCallbacks {
public:
    explicit WeakCallbacks(Owner* owner) : self_(std::make_shared<Owner*>(owner)) {}

    WeakCallbacks(const WeakCallbacks&) = delete;
    WeakCallbacks& operator=(const WeakCallbacks&) = delete;

    // `function` is called with the owner first, then the callback's own arguments; a member
    // function pointer works too.
    template <typename Function> auto bind(Function function) const {
        return [weakSelf = std::weak_ptr<Owner*>(self_),
                function = std::move(function)](auto&&... args) {
            if (auto self = weakSelf.lock())
                std::invoke(function, **self, std::forward<decltype(args)>(args)...);
        };
    }

private:
    std::shared_ptr<Owner*> self_;
};

} // namespace stamplet
