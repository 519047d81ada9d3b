/*
 * Simulates a main loop's timers on a clock that moves only inside advance. Each action becomes an
 * Entry in a map under a rising id. The scheduling methods that return a timer tie the entry to
 * it, so dropping the timer cancels the action; runAfter gives no handle, and its task stays until
 * it fires. Timers hold the map weakly and may therefore outlive the scheduler.
 */
#include "ManualScheduler.h"

#include <limits>
#include <utility>

namespace stamplet::testing {

struct ManualScheduler::Entry {
    std::chrono::milliseconds deadline;
    std::chrono::milliseconds interval; // zero for one-shot
    Action action;
};

class ManualScheduler::ManualTimer : public Timer {
public:
    ManualTimer(std::weak_ptr<std::map<std::uint64_t, std::shared_ptr<Entry>>> entries,
                std::uint64_t id)
        : entries_(std::move(entries)), id_(id) {}
    ~ManualTimer() override { invalidate(); }

    void invalidate() override {
        // Erasing an id that is already gone does nothing, so this may run twice, or after a
        // one-shot has fired.
        if (auto entries = entries_.lock())
            entries->erase(id_);
    }

private:
    std::weak_ptr<std::map<std::uint64_t, std::shared_ptr<Entry>>> entries_;
    std::uint64_t id_;
};

ManualScheduler::ManualScheduler()
    : entries_(std::make_shared<std::map<std::uint64_t, std::shared_ptr<Entry>>>()) {}

ManualScheduler::~ManualScheduler() = default;

std::unique_ptr<Timer> ManualScheduler::scheduleRepeating(std::chrono::milliseconds interval,
                                                          Action action) {
    // The interval is also the first delay, so the first firing comes one interval from now. A
    // zero interval is stored just like a one-shot and fires once.
    return std::make_unique<ManualTimer>(entries_, add(interval, interval, std::move(action)));
}

std::unique_ptr<Timer> ManualScheduler::scheduleOnce(std::chrono::milliseconds delay,
                                                     Action action) {
    return std::make_unique<ManualTimer>(
        entries_, add(delay, std::chrono::milliseconds{0}, std::move(action)));
}

void ManualScheduler::runAfter(std::chrono::milliseconds delay, Action task) {
    add(delay, std::chrono::milliseconds{0}, std::move(task));
}

std::uint64_t ManualScheduler::add(std::chrono::milliseconds delay,
                                   std::chrono::milliseconds interval, Action action) {
    const auto id = nextId_++;
    entries_->emplace(id,
                      std::make_shared<Entry>(Entry{now_ + delay, interval, std::move(action)}));
    return id;
}

void ManualScheduler::advance(std::chrono::milliseconds duration) {
    const auto end = now_ + duration;
    // The search starts afresh after each action, because an action may add or cancel entries; one
    // it adds that falls due by `end` still fires in this call.
    for (;;) {
        // The earliest entry due by `end`; ties go to the one scheduled first.
        std::uint64_t dueId = 0;
        auto dueAt = std::chrono::milliseconds{std::numeric_limits<std::int64_t>::max()};
        for (const auto& [id, entry] : *entries_) {
            if (entry->deadline <= end && entry->deadline < dueAt) {
                dueAt = entry->deadline;
                dueId = id;
            }
        }
        // Ids start at 1, so 0 means that nothing is due.
        if (dueId == 0)
            break;
        // Set before the action runs, so that whatever the action schedules counts from this
        // deadline and not from `end`.
        now_ = dueAt;
        auto entry = entries_->at(dueId);
        // The next deadline builds on the last one: with an interval of 100 ms, advancing 250 ms
        // from 0 fires at 100 and 200 and leaves 300 pending.
        if (entry->interval.count() > 0)
            entry->deadline += entry->interval;
        else
            entries_->erase(dueId);
        auto action = entry->action; // the action may invalidate its own timer
        action();
    }
    now_ = end;
}

std::size_t ManualScheduler::pendingCount() const {
    return entries_->size();
}

} // namespace stamplet::testing
