// Start-up and memory of qorvane-seo.exe against a bare window of the same
// size, in alternating rounds of the same run; then the loading run as seen
// from outside: from the window shown to the proxy list holding 100 rows.
// Prints figures; asserts nothing.
//
//   bench_startup [rounds]
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/win32/measure.h"

namespace {

using bench::Median;

double NowMs() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::wstring Beside(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring self(path);
    return self.substr(0, self.find_last_of(L"\\/") + 1) + name;
}

struct Round {
    double startupMs = 0;   // process created to its window visible
    double peakMb = 0;      // peak working set after start-up settles
    double loadingMs = -1;  // window visible to 100 list rows (the program only)
};

// The bound of every wait for a window, the list or a process: it only
// guards against a hang (the first start in a fresh prefix takes longest).
constexpr double kPatienceMs = 180'000;

[[noreturn]] void GiveUp(const char* what) {
    std::printf("timed out after %.0f s waiting for %s\n", kPatienceMs / 1000, what);
    std::exit(1);
}

Round Measure(const wchar_t* exe, const wchar_t* arguments, const wchar_t* title, bool program) {
    Round round;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    std::wstring path = Beside(exe);
    std::wstring commandLine = L"\"" + path + L"\" " + arguments;
    const double start = NowMs();
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return round;
    HWND window = nullptr;
    for (;;) {
        window = FindWindowW(nullptr, title);
        if (window && IsWindowVisible(window))
            break;
        if (NowMs() - start > kPatienceMs)
            GiveUp("the window to be shown");
        Sleep(1);
    }
    const double shown = NowMs();
    round.startupMs = shown - start;
    if (program) {
        HWND tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
        HWND list = nullptr;
        for (HWND page = FindWindowExW(tabs, nullptr, nullptr, nullptr); page && !list; page = GetWindow(page, GW_HWNDNEXT))
            list = FindWindowExW(page, nullptr, WC_LISTVIEWW, nullptr);
        if (!list)
            GiveUp("the proxy list");
        // Asking the list is a message the program's thread must answer between
        // its ticks: asked every 5 ms, the question costs the run little.
        while (SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) < 100) {
            if (NowMs() - shown > kPatienceMs)
                GiveUp("the list to hold 100 rows");
            Sleep(5);
        }
        round.loadingMs = NowMs() - shown;
    } else {
        Sleep(1100);  // the same settling time as the program's loading run, for a fair peak
    }
    Sleep(200);  // what start-up still allocates, before the peak is read
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory);
    round.peakMb = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, static_cast<DWORD>(kPatienceMs)) != WAIT_OBJECT_0) {
        TerminateProcess(info.hProcess, 1);
        GiveUp("the process to end after its window was closed");
    }
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return round;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    std::vector<double> programStart, bareStart, labelStart, programPeak, barePeak, labelPeak, loading;
    for (int i = 0; i < rounds; ++i) {
        // Alternating, so both see the same state of the machine.
        const Round bare = Measure(L"bench_bare_window.exe", L"", L"bare window", false);
        const Round program = Measure(L"qorvane-seo.exe", L"", L"QorvaneSEO关键词优化软件", true);
        const Round label = Measure(L"bench_bare_window.exe", L"label", L"bare window", false);
        std::printf("round %d: start-up %.1f ms (bare %.1f ms, with a Chinese label %.1f ms), peak working set %.2f MB "
                    "(bare %.2f MB, with a Chinese label %.2f MB), loading run %.1f ms\n",
                    i + 1, program.startupMs, bare.startupMs, label.startupMs, program.peakMb, bare.peakMb, label.peakMb,
                    program.loadingMs);
        labelStart.push_back(label.startupMs);
        labelPeak.push_back(label.peakMb);
        programStart.push_back(program.startupMs);
        bareStart.push_back(bare.startupMs);
        programPeak.push_back(program.peakMb);
        barePeak.push_back(bare.peakMb);
        loading.push_back(program.loadingMs);
    }
    std::printf("start-up to window shown: program %.1f ms, bare window %.1f ms, ratio of medians %.3f\n", Median(programStart),
                Median(bareStart), Median(programStart) / Median(bareStart));
    std::printf("peak working set: program %.2f MB, bare window %.2f MB, ratio of medians %.3f\n", Median(programPeak),
                Median(barePeak), Median(programPeak) / Median(barePeak));
    std::printf("for reference, the bare window with one Chinese label: start-up %.1f ms (program ratio %.3f), "
                "peak %.2f MB (program ratio %.3f)\n",
                Median(labelStart), Median(programStart) / Median(labelStart), Median(labelPeak),
                Median(programPeak) / Median(labelPeak));
    std::printf("loading run, window shown to 100 rows: median %.1f ms over %d rounds (min %.1f, max %.1f); %s; "
                "target 1060 ms\n",
                Median(loading), rounds, *std::min_element(loading.begin(), loading.end()),
                *std::max_element(loading.begin(), loading.end()), bench::LinuxLoadingRun().c_str());
    return 0;
}
