// The loading run of the Windows program, in process: from the window shown
// to the proxy list filled, with the spacing of the load timer's ticks.
// Prints figures; asserts nothing.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/win32/program.h"
#include "sim/routines.h"
#include "ui/control_services.h"
#include "ui/win32/main_window.h"

int main() {
    using ui::win32::MainWindow;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    std::vector<double> runs;
    std::vector<double> gaps;
    for (int round = 0; round < 5; ++round) {
        MainWindow* window = MainWindow::Build(GetModuleHandleW(nullptr));
        app::BindRoutines(*window);
        int64_t last = 0;
        window->OnTick(u"时钟__1", [&] {
            const int64_t now = MainWindow::NowNs();
            if (last) {
                gaps.push_back(static_cast<double>(now - last) / 1e6);
                if (gaps.back() < 9.99)
                    std::printf("short gap %.2f ms at %s\n", gaps.back(), ui::GetControlText(u"标签__1").c_str());
            }
            last = now;
            sim::OnLoadTick();
        });
        sim::OnWindowCreated();
        window->Show();
        const int64_t shown = MainWindow::NowNs();
        while (window->TimerPeriod(u"时钟__1") != 0 && app::PumpOneMessage()) {
        }
        const double ms = static_cast<double>(MainWindow::NowNs() - shown) / 1e6;
        runs.push_back(ms);
        std::printf("loading run %d: %.1f ms, %d rows\n", round + 1, ms, ui::RowCount(u"超级列表框1"));
        window->Close();
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
    std::sort(runs.begin(), runs.end());
    std::sort(gaps.begin(), gaps.end());
    std::printf("loading run median %.1f ms (min %.1f, max %.1f)\n", runs[runs.size() / 2], runs.front(), runs.back());
    std::printf("tick spacing: min %.2f ms, median %.2f ms, 90th %.2f ms, max %.2f ms\n", gaps.front(), gaps[gaps.size() / 2],
                gaps[gaps.size() * 9 / 10], gaps.back());
    return 0;
}
