/*
 * Offers delayed work either through a Timer handle, which cancels when destroyed, or as a task
 * tied to the context object alone.
 */
#pragma once

#include "core/ports/Scheduler.h"

#include <QObject>

namespace stamplet {

// Timers on the Qt main loop.
class QtScheduler : public Scheduler {
public:
    explicit QtScheduler(QObject* context);

    std::unique_ptr<Timer> scheduleRepeating(std::chrono::milliseconds interval,
                                             Action action) override;
    std::unique_ptr<Timer> scheduleOnce(std::chrono::milliseconds delay, Action action) override;
    void runAfter(std::chrono::milliseconds delay, Action task) override;

private:
    std::unique_ptr<Timer> schedule(std::chrono::milliseconds interval, bool singleShot,
                                    Action action);

    // Not owned; it must still exist whenever a timer is scheduled.
    QObject* context_;
};

} // namespace stamplet
