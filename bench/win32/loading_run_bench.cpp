// The loading run of the Windows program, in process: from the window shown
// to the proxy list filled, beside the Linux figure, with where the time goes:
// the ticks the show and the first paint held up, and how late the other
// ticks came. Prints figures; asserts nothing.
//
//   bench_loading_run [rounds]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/win32/program.h"
#include "bench/win32/measure.h"
#include "sim/routines.h"
#include "ui/control_services.h"
#include "ui/win32/main_window.h"

namespace {

using bench::CpuMs;
using bench::Median;

using ui::win32::MainWindow;

constexpr double kTargetMs = 1060;
// A tick that comes this much later than the shortest interval after the
// one before was held up by something else than the clock (the show, a paint).
constexpr double kHeldUpMs = 5;
// The bound of the wait for one run: far beyond a second, only against a hang.
constexpr int64_t kPatienceNs = 60'000'000'000;

double Ms(int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

struct Round {
    double shownToFilledMs = 0;
    double createdToShownMs = 0;  // the timer runs from its creation: the show and paint take this
    int ticks = 0;
    double heldUpMs = 0;     // time beyond 10 ms in the gaps that something held up
    double lateMs = 0;       // time beyond 10 ms in the other gaps: the clock's lateness
    double firstTickMs = 0;  // from the window shown to the first tick
    double lastTickMs = 0;   // the last tick's routine: the list built
    double cpuMs = 0;        // the process's processor time from the show to the list filled
    std::vector<double> gaps;
};

Round Run() {
    Round round;
    MainWindow* window = MainWindow::Build(GetModuleHandleW(nullptr));
    app::BindRoutines(*window);
    std::vector<int64_t> ticks;
    int64_t lastTickEnd = 0;
    window->OnTick(u"时钟__1", [&] {
        ticks.push_back(MainWindow::NowNs());
        sim::OnLoadTick();
        lastTickEnd = MainWindow::NowNs();
    });
    const int64_t created = MainWindow::NowNs();
    sim::OnWindowCreated();
    window->Show();
    const int64_t shown = MainWindow::NowNs();
    const double cpuAtShow = CpuMs();
    while (window->TimerPeriod(u"时钟__1") != 0 && MainWindow::NowNs() - shown < kPatienceNs && app::PumpOneMessage()) {
    }
    const int64_t filled = MainWindow::NowNs();
    round.cpuMs = CpuMs() - cpuAtShow;
    if (window->TimerPeriod(u"时钟__1") != 0) {
        std::printf("the list did not fill within %lld s\n", static_cast<long long>(kPatienceNs / 1'000'000'000));
        std::exit(1);
    }
    round.shownToFilledMs = Ms(filled - shown);
    round.createdToShownMs = Ms(shown - created);
    round.ticks = static_cast<int>(ticks.size());
    round.firstTickMs = ticks.empty() ? 0 : Ms(ticks.front() - shown);
    round.lastTickMs = ticks.empty() ? 0 : Ms(lastTickEnd - ticks.back());
    for (size_t i = 0; i < ticks.size(); ++i) {
        const double gap = Ms(ticks[i] - (i == 0 ? created : ticks[i - 1]));
        round.gaps.push_back(gap);
        if (gap < 9.99)
            std::printf("short gap %.2f ms before tick %zu\n", gap, i + 1);
        (gap - 10 > kHeldUpMs ? round.heldUpMs : round.lateMs) += std::max(gap - 10, 0.0);
    }
    window->Close();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    std::vector<double> runs, shows, held, late, first, last, cpu, gaps;
    for (int i = 0; i < rounds; ++i) {
        const Round round = Run();
        std::printf("loading run %2d: %.1f ms from shown to filled, %d ticks; show %.1f ms after the timer started, first "
                    "tick %.1f ms after it; ticks held up %.1f ms, late %.1f ms; the last tick (the list built) %.1f ms; "
                    "processor %.0f ms\n",
                    i + 1, round.shownToFilledMs, round.ticks, round.createdToShownMs, round.firstTickMs, round.heldUpMs,
                    round.lateMs, round.lastTickMs, round.cpuMs);
        runs.push_back(round.shownToFilledMs);
        shows.push_back(round.createdToShownMs);
        held.push_back(round.heldUpMs);
        late.push_back(round.lateMs);
        first.push_back(round.firstTickMs);
        last.push_back(round.lastTickMs);
        cpu.push_back(round.cpuMs);
        gaps.insert(gaps.end(), round.gaps.begin() + 1, round.gaps.end());
    }
    std::sort(gaps.begin(), gaps.end());
    std::printf("loading run, window shown to list filled: median %.1f ms over %d runs (min %.1f, max %.1f); "
                "%s; target %.0f ms\n",
                Median(runs), rounds, *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()),
                bench::LinuxLoadingRun().c_str(), kTargetMs);
    std::printf("where it goes (medians): show %.1f ms after the timer started, first tick %.1f ms after the show, "
                "ticks held up %.1f ms, ticks late %.1f ms, the list built %.1f ms; processor time over the run %.0f ms\n",
                Median(shows), Median(first), Median(held), Median(late), Median(last), Median(cpu));
    std::printf("tick spacing: min %.2f ms, median %.2f ms, 90th %.2f ms, 99th %.2f ms, max %.2f ms\n", gaps.front(),
                gaps[gaps.size() / 2], gaps[gaps.size() * 9 / 10], gaps[gaps.size() * 99 / 100], gaps.back());
    return 0;
}
