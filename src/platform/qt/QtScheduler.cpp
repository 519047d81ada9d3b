/*
 * Builds cancellable timers and one-off tasks on QTimer. Both scheduling calls go through
 * schedule, which hands back a QtTimer; destroying that handle stops the timer, so the caller must
 * keep it as long as the action should run.
 */
#include "platform/qt/QtScheduler.h"

#include <QPointer>
#include <QTimer>

namespace stamplet {

namespace {

class QtTimer : public Timer {
public:
    explicit QtTimer(QTimer* timer) : timer_(timer) {}
    ~QtTimer() override { invalidate(); }

    void invalidate() override {
        // Null after an earlier invalidate, or when the context has already deleted the timer as
        // its child.
        if (!timer_)
            return;
        timer_->stop();
        // The action may be invalidating its own timer from inside its timeout signal.
        timer_->deleteLater();
        timer_ = nullptr;
    }

private:
    QPointer<QTimer> timer_;
};

// Sub-second delays are user-visible (the tooltip task); coarse timers may slip by 5%.
Qt::TimerType timerTypeFor(std::chrono::milliseconds interval) {
    // 999 ms gives a precise timer, 1000 ms a coarse one.
    return interval < std::chrono::seconds(1) ? Qt::PreciseTimer : Qt::CoarseTimer;
}

} // namespace

QtScheduler::QtScheduler(QObject* context) : context_(context) {}

std::unique_ptr<Timer> QtScheduler::scheduleRepeating(std::chrono::milliseconds interval,
                                                      Action action) {
    return schedule(interval, false, std::move(action));
}

std::unique_ptr<Timer> QtScheduler::scheduleOnce(std::chrono::milliseconds delay, Action action) {
    return schedule(delay, true, std::move(action));
}

void QtScheduler::runAfter(std::chrono::milliseconds delay, Action task) {
    // No handle comes back; the task is dropped if context_ is destroyed first.
    QTimer::singleShot(delay, timerTypeFor(delay), context_, std::move(task));
}

std::unique_ptr<Timer> QtScheduler::schedule(std::chrono::milliseconds interval, bool singleShot,
                                             Action action) {
    auto* timer = new QTimer(context_);
    timer->setTimerType(timerTypeFor(interval));
    timer->setSingleShot(singleShot);
    timer->setInterval(interval);
    // With the timer as context, the connection and its action go when the timer does.
    QObject::connect(timer, &QTimer::timeout, timer, std::move(action));
    timer->start();
    return std::make_unique<QtTimer>(timer);
}

} // namespace stamplet
