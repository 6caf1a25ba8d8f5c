// A timer of the form on Linux: the shared TimerRules given a toolkit timer.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include "ui/timer_rules.h"

namespace ui {

// A timer of the form. The period is in milliseconds; 0 means stopped.
// Setting the period it already has keeps the phase; any other positive
// period restarts it from the moment of the call. Periods from 1 to 9 tick
// every 10 ms, the shortest interval the form's timers allow. Ticks never pile
// up: after a long routine, one tick comes, not a burst. The rules are
// TimerRules, shared with the Windows front end; this class gives them a
// toolkit timer.
class FormTimer : public QObject {
    Q_OBJECT

public:
    explicit FormTimer(QObject* parent);

    [[nodiscard]] int Period() const { return rules_.Period(); }
    // How long ago the last tick was delivered.
    [[nodiscard]] qint64 SinceLastTickNs() const { return clock_.nsecsElapsed() - rules_.LastDeliveredNs(); }
    void SetPeriod(int period);

signals:
    void Ticked();

private:
    void OnTimeout();
    void HoldUntil(qint64 dueNs) const;
    void Deliver();

    QTimer timer_;
    // The toolkit's timer keeps a fixed schedule, so a tick delivered late is
    // followed by one on schedule sooner than 10 ms after it. That one is held
    // until 10 ms have passed: in place when it is early by less than a
    // millisecond (the usual jitter), on this timer otherwise.
    QTimer deferred_;
    QElapsedTimer clock_;
    TimerRules rules_;
};

}  // namespace ui
