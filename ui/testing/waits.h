// How long a test waits for something to happen (a window to show, a tick, a
// message box, the focus, the end of a run): generous, so that a busy machine
// only makes the test slower, never fail. Every wait ends as soon as what it
// waits for happens; the bound only guards against a hang.
#pragma once

namespace ui::testing {

inline constexpr int kWaitMs = 60'000;

}  // namespace ui::testing
