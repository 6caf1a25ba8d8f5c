#include "ui/timer_rules.h"

#include <algorithm>

namespace ui {

TimerRules::Change TimerRules::SetPeriod(int32_t period, int64_t nowNs) {
    period = std::max(period, int32_t{0});
    if (period == period_)
        return Change::None;  // an unchanged period keeps the phase
    period_ = period;
    if (period_ == 0)
        return Change::Stop;
    originNs_ = nowNs;
    nextDueNs_ = nowNs + int64_t{NativeIntervalMs()} * 1'000'000;
    return Change::Restart;
}

int32_t TimerRules::NativeIntervalMs() const {
    return std::max(period_, kShortestIntervalMs);
}

TimerRules::Decision TimerRules::OnFired(int64_t nowNs) const {
    if (period_ <= 0)
        return {Decision::Drop, 0};
    if (nowNs >= nextDueNs_)
        return {Decision::Deliver, 0};
    return {Decision::Hold, nextDueNs_ - nowNs};
}

void TimerRules::Delivered(int64_t nowNs) {
    // The next tick is due at the first point of the schedule after now, and
    // never sooner than 10 ms after this one. Points that passed while this
    // tick waited are skipped, so a late tick is never followed by a burst.
    const int64_t intervalNs = int64_t{NativeIntervalMs()} * 1'000'000;
    const int64_t sinceOrigin = nowNs - originNs_;
    const int64_t nextOnSchedule = originNs_ + (sinceOrigin / intervalNs + 1) * intervalNs;
    nextDueNs_ = std::max(nextOnSchedule, nowNs + kShortestIntervalNs);
    lastDeliveredNs_ = nowNs;
}

}  // namespace ui
