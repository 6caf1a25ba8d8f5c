// The timer rules on their own, on a clock the test moves: what the front
// ends do with a period, and which firings of their native clocks become ticks.
#include <gtest/gtest.h>

#include <vector>

#include "ui/timer_rules.h"

namespace {

using ui::TimerRules;
using Decision = TimerRules::Decision;
using Change = TimerRules::Change;

constexpr int64_t kMs = 1'000'000;

struct PeriodCase {
    const char* what;
    int32_t from;  // the period before, set at time 0 (0: never set)
    int32_t to;    // the period set at 5 ms
    Change change;
    int32_t period;
    int64_t firstDue;  // when the first tick may come, if running
};

const PeriodCase kPeriods[] = {
    {"start", 0, 1000, Change::Restart, 1000, 1005 * kMs},
    {"negative stays stopped", 0, -5, Change::None, 0, 0},
    {"negative stops", 30, -5, Change::Stop, 0, 0},
    {"zero stops", 30, 0, Change::Stop, 0, 0},
    {"same period keeps the phase", 1000, 1000, Change::None, 1000, 1000 * kMs},
    {"another period restarts", 300, 301, Change::Restart, 301, 306 * kMs},
    {"one acts as ten", 0, 1, Change::Restart, 1, 15 * kMs},
    {"nine acts as ten", 0, 9, Change::Restart, 9, 15 * kMs},
    {"from one to ten restarts", 1, 10, Change::Restart, 10, 15 * kMs},
};

TEST(TimerRules, SettingThePeriod) {
    for (const PeriodCase& c : kPeriods) {
        SCOPED_TRACE(c.what);
        TimerRules rules;
        if (c.from != 0)
            (void)rules.SetPeriod(c.from, 0);
        EXPECT_EQ(rules.SetPeriod(c.to, 5 * kMs), c.change);
        EXPECT_EQ(rules.Period(), c.period);
        EXPECT_EQ(rules.Running(), c.period > 0);
        if (rules.Running()) {
            EXPECT_EQ(rules.NextDueNs(), c.firstDue);
            EXPECT_EQ(rules.OnFired(c.firstDue - 1).what, Decision::Hold);
            EXPECT_EQ(rules.OnFired(c.firstDue - 1).holdNs, 1);
            EXPECT_EQ(rules.OnFired(c.firstDue).what, Decision::Deliver);
        } else {
            EXPECT_EQ(rules.OnFired(10'000 * kMs).what, Decision::Drop);
        }
    }
}

TEST(TimerRules, ALateTickIsFollowedNoSoonerThanTenMillisecondsLater) {
    TimerRules rules;
    (void)rules.SetPeriod(10, 0);
    // On time, then 3 ms late: the schedule point at 30 ms is too close to
    // it, so the next tick waits until 33 ms.
    std::vector<int64_t> delivered;
    for (int64_t fired : {10 * kMs, 23 * kMs, 30 * kMs, 33 * kMs, 40 * kMs}) {
        if (rules.OnFired(fired).what == Decision::Deliver) {
            rules.Delivered(fired);
            delivered.push_back(fired);
        }
    }
    EXPECT_EQ(delivered, (std::vector<int64_t>{10 * kMs, 23 * kMs, 33 * kMs}));
    EXPECT_EQ(rules.NextDueNs(), 43 * kMs);
}

TEST(TimerRules, ALongerPeriodKeepsItsScheduleAfterALateTick) {
    TimerRules rules;
    (void)rules.SetPeriod(1000, 0);
    ASSERT_EQ(rules.OnFired(1003 * kMs).what, Decision::Deliver);
    rules.Delivered(1003 * kMs);
    EXPECT_EQ(rules.NextDueNs(), 2000 * kMs);
}

TEST(TimerRules, ALongRoutineIsFollowedByOneTick) {
    TimerRules rules;
    (void)rules.SetPeriod(10, 0);
    ASSERT_EQ(rules.OnFired(10 * kMs).what, Decision::Deliver);
    rules.Delivered(10 * kMs);
    // The routine ran until 65 ms: five schedule points passed meanwhile.
    ASSERT_EQ(rules.OnFired(65 * kMs).what, Decision::Deliver);
    rules.Delivered(65 * kMs);
    // One tick, and the next at the following point of the schedule, at least 10 ms on.
    EXPECT_EQ(rules.NextDueNs(), 75 * kMs);
    EXPECT_EQ(rules.OnFired(66 * kMs).what, Decision::Hold);
}

TEST(TimerRules, APeriodOfOneNeverTicksFasterThanTenMilliseconds) {
    TimerRules rules;
    (void)rules.SetPeriod(1, 0);
    int64_t last = 0;
    int ticks = 0;
    for (int64_t now = 0; now < 200 * kMs; now += kMs / 4) {
        if (rules.OnFired(now).what != Decision::Deliver)
            continue;
        EXPECT_GE(now - last, 10 * kMs);
        rules.Delivered(now);
        last = now;
        ++ticks;
    }
    EXPECT_EQ(ticks, 19);  // at 10, 20, ... 190 ms
}

TEST(TimerRules, NothingAfterZeroEvenATickAlreadyDue) {
    TimerRules rules;
    (void)rules.SetPeriod(10, 0);
    ASSERT_EQ(rules.OnFired(12 * kMs).what, Decision::Deliver);  // due, not yet delivered
    (void)rules.SetPeriod(0, 12 * kMs);
    EXPECT_EQ(rules.OnFired(12 * kMs).what, Decision::Drop);
    EXPECT_EQ(rules.OnFired(100 * kMs).what, Decision::Drop);
}

TEST(TimerRules, SamePeriodSetAgainKeepsTheNextTickWhereItWas) {
    TimerRules rules;
    (void)rules.SetPeriod(1000, 0);
    ASSERT_EQ(rules.OnFired(1000 * kMs).what, Decision::Deliver);
    rules.Delivered(1000 * kMs);
    EXPECT_EQ(rules.SetPeriod(1000, 1600 * kMs), Change::None);
    EXPECT_EQ(rules.NextDueNs(), 2000 * kMs);
    EXPECT_EQ(rules.SetPeriod(999, 1600 * kMs), Change::Restart);
    EXPECT_EQ(rules.NextDueNs(), 2599 * kMs);
}

}  // namespace
