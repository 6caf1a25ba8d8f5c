#include "ui/qt/form_timer.h"

#include <chrono>
#include <thread>

namespace ui {

FormTimer::FormTimer(QObject* parent) : QObject(parent) {
    clock_.start();
    // A coarse timer may fire up to 5 % early and drifts; the form's timers
    // keep their period to the millisecond.
    timer_.setTimerType(Qt::PreciseTimer);
    deferred_.setTimerType(Qt::PreciseTimer);
    deferred_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &FormTimer::OnTimeout);
    connect(&deferred_, &QTimer::timeout, this, &FormTimer::Deliver);
}

void FormTimer::SetPeriod(int period) {
    switch (rules_.SetPeriod(period, clock_.nsecsElapsed())) {
    case TimerRules::Change::None:
        return;  // an unchanged period keeps the phase
    case TimerRules::Change::Stop:
        timer_.stop();
        deferred_.stop();
        return;
    case TimerRules::Change::Restart:
        timer_.stop();
        deferred_.stop();
        timer_.start(rules_.NativeIntervalMs());
        return;
    }
}

void FormTimer::OnTimeout() {
    if (deferred_.isActive())
        return;  // one tick is already waiting; ticks never pile up
    Deliver();
}

void FormTimer::HoldUntil(qint64 dueNs) const {
    // The event loop wakes on whole milliseconds, so waiting for a timer would
    // add up to a millisecond to every short tick, and a plain sleep overshoots
    // by the kernel's timer slack; either delay would carry into every later
    // tick. So: sleep for all but the last moments, then watch the clock.
    constexpr qint64 kSlackNs = 150'000;
    const qint64 sleepNs = dueNs - clock_.nsecsElapsed() - kSlackNs;
    if (sleepNs > 0)
        std::this_thread::sleep_for(std::chrono::nanoseconds(sleepNs));
    while (clock_.nsecsElapsed() < dueNs) {
    }
}

void FormTimer::Deliver() {
    constexpr qint64 kLongestHoldNs = 1'000'000;
    const TimerRules::Decision decision = rules_.OnFired(clock_.nsecsElapsed());
    if (decision.what == TimerRules::Decision::Drop)
        return;  // a tick that fell due before the timer was stopped is dropped
    if (decision.what == TimerRules::Decision::Hold) {
        if (decision.holdNs > kLongestHoldNs) {
            deferred_.start(static_cast<int>((decision.holdNs + 999'999) / 1'000'000));
            return;
        }
        HoldUntil(rules_.NextDueNs());
    }
    rules_.Delivered(clock_.nsecsElapsed());
    emit Ticked();
}

}  // namespace ui
