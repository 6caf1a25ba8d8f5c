// How long a test waits for something to happen (a window to show, a tick,
// a message box): generous, so that a busy machine only makes the test
// slower, never fail. Each wait ends as soon as what it waits for happens.
#pragma once

namespace testing_support {

inline constexpr int kWaitMs = 60'000;

}  // namespace testing_support
