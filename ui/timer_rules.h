// The rules every timer of the form follows, apart from any toolkit. A front
// end keeps one TimerRules per timer, tells it the period the program sets and
// when its native timer fires, and delivers a tick only when told to.
//
// - A negative period acts as 0; 0 means stopped.
// - Setting the period the timer already has changes nothing: its phase is kept.
// - Any other positive period starts the timer anew from the moment of the
//   call: ticks fall due every max(period, 10) ms after it.
// - No two ticks, and no call and its first tick, are less than 10 ms apart.
// - Ticks never pile up: when the native timer fires, at most one tick is
//   delivered, and schedule points that passed while a routine ran are dropped.
// - Once the period is 0 no tick is delivered, even one that had fallen due.
#pragma once

#include <cstdint>

namespace ui {

class TimerRules {
public:
    static constexpr int32_t kShortestIntervalMs = 10;
    static constexpr int64_t kShortestIntervalNs = int64_t{kShortestIntervalMs} * 1'000'000;

    enum class Change {
        None,     // the native timer goes on as it is
        Stop,     // stop the native timer
        Restart,  // stop it and arm it anew for NextDueNs()
    };

    // The period is set to `period` ms at monotonic time `nowNs`.
    [[nodiscard]] Change SetPeriod(int32_t period, int64_t nowNs);

    [[nodiscard]] int32_t Period() const { return period_; }
    [[nodiscard]] bool Running() const { return period_ > 0; }
    // The interval of the schedule while running: the period, at least 10 ms.
    [[nodiscard]] int32_t NativeIntervalMs() const;
    // The earliest moment the next tick may be delivered.
    [[nodiscard]] int64_t NextDueNs() const { return nextDueNs_; }

    struct Decision {
        enum What { Drop, Deliver, Hold } what = Drop;
        int64_t holdNs = 0;  // with Hold: how long until the tick may be delivered
    };
    // The native timer fired at `nowNs`. Deliver: call the routine now (after
    // Delivered()). Hold: a tick is due, but not before holdNs from now; the
    // front end waits that long and asks again. Drop: nothing is due.
    [[nodiscard]] Decision OnFired(int64_t nowNs) const;

    // A tick is being delivered at `nowNs`.
    void Delivered(int64_t nowNs);
    // The moment the last tick was delivered, or 0 before the first.
    [[nodiscard]] int64_t LastDeliveredNs() const { return lastDeliveredNs_; }

private:
    int32_t period_ = 0;
    int64_t nextDueNs_ = 0;   // the earliest moment the next tick may come
    int64_t originNs_ = 0;    // the moment the period was set: the phase
    int64_t lastDeliveredNs_ = 0;
};

}  // namespace ui
