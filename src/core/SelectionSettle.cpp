#include "core/SelectionSettle.h"

#include <utility>

namespace stamplet {

SelectionSettle::SelectionSettle(Scheduler& scheduler, std::function<void()> onSettled)
    : scheduler_(scheduler), onSettled_(std::move(onSettled)),
      self_(std::make_shared<SelectionSettle*>(this)) {}

void SelectionSettle::selectionChanged() {
    timer_ = scheduler_.scheduleOnce(settleDelay, [weakSelf = std::weak_ptr(self_)] {
        if (auto self = weakSelf.lock())
            (**self).settled();
    });
}

void SelectionSettle::cancel() {
    timer_.reset();
}

void SelectionSettle::settled() {
    // The handle goes first: the handler may report a new change, which starts a new wait.
    timer_.reset();
    onSettled_();
}

} // namespace stamplet
