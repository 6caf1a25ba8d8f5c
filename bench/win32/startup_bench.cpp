// Start-up and memory of qorvane-seo.exe against its floor, the miniature
// form (bench_bare_window form: a window of the same size with Chinese text
// in a label, an edit box, a button and a drop-down list), pair by pair in
// alternating order in the same run, with the bare window and the window with
// one Chinese label for reference; the loading run as seen from outside, from
// the window shown to the proxy list holding 100 rows; and what the user does
// first: a key in a box, a message box, a page change. Prints figures;
// asserts nothing.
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
    double peakMb = 0;      // peak working set, 3 s after the process was created
    double at3sMb = 0;      // working set 3 s after the process was created
    double loadingMs = -1;  // window visible to 100 list rows (the program only)
    // The first uses, the program only: wall time from the input to what it
    // brings on screen. (Wine's processor times of another process are no
    // use here: they come in 10 ms steps and grow from one process to the next.)
    double firstKeyMs = -1, firstBoxMs = -1, firstPageMs = -1;
};

// The bound of every wait for a window, the list or a process: it only
// guards against a hang (the first start in a fresh prefix takes longest).
constexpr double kPatienceMs = 180'000;
// When the working set is read, from the process's creation: the loading run
// is over by then, and the program is at rest.
constexpr double kSettledMs = 3000;

[[noreturn]] void GiveUp(const char* what) {
    std::printf("timed out after %.0f s waiting for %s\n", kPatienceMs / 1000, what);
    std::exit(1);
}

template <class Done>
void WaitUntil(Done done, const char* what) {
    const double start = NowMs();
    while (!done()) {
        if (NowMs() - start > kPatienceMs)
            GiveUp(what);
        Sleep(1);
    }
}

void Keys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> input;
    for (WORD key : keys) {
        INPUT down{};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = key;
        down.ki.dwFlags = key == VK_NEXT ? KEYEVENTF_EXTENDEDKEY : 0;
        input.push_back(down);
    }
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        INPUT up{};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *key;
        up.ki.dwFlags = KEYEVENTF_KEYUP | (*key == VK_NEXT ? KEYEVENTF_EXTENDEDKEY : 0);
        input.push_back(up);
    }
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

HWND ProgramMessageBox() {
    HWND box = FindWindowW(L"#32770", L"信息：");
    return box && IsWindowVisible(box) ? box : nullptr;
}

// What the user does first, each for the first time in this process: a key
// in the box that has the focus at start (编辑框1), the first message box (按钮1
// with the keyword boxes empty), the first page change (Ctrl+PageDown).
void MeasureFirstUses(HWND window, HWND tabs, Round& round) {
    SetForegroundWindow(window);
    WaitUntil([&] { return GetForegroundWindow() == window; }, "the program's window to be in front");
    GUITHREADINFO input{};
    input.cbSize = sizeof input;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &input);
    HWND box = input.hwndFocus;
    if (!box)
        GiveUp("the focus in the program's first box");
    const LRESULT before = SendMessageW(box, WM_GETTEXTLENGTH, 0, 0);
    double start = NowMs();
    Keys({'A'});
    WaitUntil([&] { return SendMessageW(box, WM_GETTEXTLENGTH, 0, 0) != before; }, "the key to reach the box");
    round.firstKeyMs = NowMs() - start;
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));

    HWND button = nullptr;
    for (HWND page = FindWindowExW(tabs, nullptr, nullptr, nullptr); page && !button; page = GetWindow(page, GW_HWNDNEXT))
        button = FindWindowExW(page, nullptr, WC_BUTTONW, L"开始/停止");
    if (!button)
        GiveUp("the start button");
    start = NowMs();
    PostMessageW(button, BM_CLICK, 0, 0);
    HWND message = nullptr;
    WaitUntil([&] { return (message = ProgramMessageBox()) != nullptr; }, "the first message box");
    round.firstBoxMs = NowMs() - start;
    PostMessageW(GetDlgItem(message, IDOK), BM_CLICK, 0, 0);
    WaitUntil([&] { return !ProgramMessageBox() && GetForegroundWindow() == window; }, "the message box to close");

    HWND second = GetWindow(FindWindowExW(tabs, nullptr, nullptr, nullptr), GW_HWNDNEXT);
    if (!second)
        GiveUp("the second page");
    Sleep(100);  // the focus back in its box after the message box
    start = NowMs();
    Keys({VK_CONTROL, VK_NEXT});
    WaitUntil([&] { return (GetWindowLongW(second, GWL_STYLE) & WS_VISIBLE) != 0; }, "the second page");
    round.firstPageMs = NowMs() - start;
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
    HWND tabs = nullptr;
    if (program) {
        tabs = FindWindowExW(window, nullptr, WC_TABCONTROLW, nullptr);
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
    }
    // The same moment for the program and its floors: the loading run is over
    // and start-up has settled.
    const double now = NowMs() - start;
    if (now < kSettledMs)
        Sleep(static_cast<DWORD>(kSettledMs - now));
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(info.hProcess, &memory, sizeof memory);
    round.peakMb = static_cast<double>(memory.PeakWorkingSetSize) / (1024.0 * 1024.0);
    round.at3sMb = static_cast<double>(memory.WorkingSetSize) / (1024.0 * 1024.0);
    if (program)
        MeasureFirstUses(window, tabs, round);
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(info.hProcess, static_cast<DWORD>(kPatienceMs)) != WAIT_OBJECT_0) {
        TerminateProcess(info.hProcess, 1);
        GiveUp("the process to end after its window was closed");
    }
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
    return round;
}

// The median of the pair-by-pair ratios with their quartiles.
struct Spread {
    double median, lower, upper;
};

Spread RatioSpread(const std::vector<double>& program, const std::vector<double>& floor) {
    std::vector<double> ratios;
    for (size_t i = 0; i < program.size() && i < floor.size(); ++i)
        ratios.push_back(program[i] / floor[i]);
    std::sort(ratios.begin(), ratios.end());
    const auto at = [&](double q) { return ratios[static_cast<size_t>(q * static_cast<double>(ratios.size() - 1) + 0.5)]; };
    return {Median(ratios), at(0.25), at(0.75)};
}

void PrintFigure(const char* what, const char* unit, const std::vector<double>& program, const std::vector<double>& form,
                 const std::vector<double>& bare, const std::vector<double>& label) {
    const Spread toForm = RatioSpread(program, form), toBare = RatioSpread(program, bare), toLabel = RatioSpread(program, label);
    std::printf("%s: program %.2f %s, miniature form %.2f %s, ratio %.3f (quartiles %.3f to %.3f); "
                "bare window %.2f %s, ratio %.3f; one Chinese label %.2f %s, ratio %.3f\n",
                what, Median(program), unit, Median(form), unit, toForm.median, toForm.lower, toForm.upper, Median(bare),
                unit, toBare.median, Median(label), unit, toLabel.median);
}

void PrintFirstUse(const char* what, const std::vector<double>& wall) {
    std::printf("%s: median %.1f ms (min %.1f, max %.1f)\n", what, Median(wall),
                *std::min_element(wall.begin(), wall.end()), *std::max_element(wall.begin(), wall.end()));
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    struct Series {
        std::vector<double> startup, peak, at3s;
        void Add(const Round& round) {
            startup.push_back(round.startupMs);
            peak.push_back(round.peakMb);
            at3s.push_back(round.at3sMb);
        }
    } program, form, bare, label;
    std::vector<double> loading, key, box, page;
    // One start of each first, not counted: the first start of a program in
    // the session reads the fonts and the libraries from disc.
    Measure(L"qorvane-seo.exe", L"", L"QorvaneSEO关键词优化软件", true);
    Measure(L"bench_bare_window.exe", L"form", L"bare window", false);
    for (int i = 0; i < rounds; ++i) {
        // Pair by pair, the program beside its floor, the one first and the
        // other in turn, so both see the same state of the machine; then the
        // two reference windows.
        Round p, f;
        if (i % 2 == 0) {
            p = Measure(L"qorvane-seo.exe", L"", L"QorvaneSEO关键词优化软件", true);
            f = Measure(L"bench_bare_window.exe", L"form", L"bare window", false);
        } else {
            f = Measure(L"bench_bare_window.exe", L"form", L"bare window", false);
            p = Measure(L"qorvane-seo.exe", L"", L"QorvaneSEO关键词优化软件", true);
        }
        const Round b = Measure(L"bench_bare_window.exe", L"", L"bare window", false);
        const Round l = Measure(L"bench_bare_window.exe", L"label", L"bare window", false);
        std::printf("round %d: start-up %.1f ms (miniature form %.1f, bare %.1f, label %.1f), peak working set %.2f MB (form %.2f, bare %.2f, label %.2f), working set at 3 s %.2f MB "
                    "(form %.2f), loading run %.1f ms; first key %.1f ms, first message box %.1f ms, first page change "
                    "%.1f ms\n",
                    i + 1, p.startupMs, f.startupMs, b.startupMs, l.startupMs, p.peakMb,
                    f.peakMb, b.peakMb, l.peakMb, p.at3sMb, f.at3sMb, p.loadingMs, p.firstKeyMs, p.firstBoxMs, p.firstPageMs);
        std::fflush(stdout);
        program.Add(p);
        form.Add(f);
        bare.Add(b);
        label.Add(l);
        loading.push_back(p.loadingMs);
        key.push_back(p.firstKeyMs);
        box.push_back(p.firstBoxMs);
        page.push_back(p.firstPageMs);
    }
    std::printf("over %d rounds, ratios are medians of the pair-by-pair ratios:\n", rounds);
    PrintFigure("start-up to window shown", "ms", program.startup, form.startup, bare.startup, label.startup);
    PrintFigure("peak working set", "MB", program.peak, form.peak, bare.peak, label.peak);
    PrintFigure("working set at 3 s", "MB", program.at3s, form.at3s, bare.at3s, label.at3s);
    std::printf("loading run, window shown to 100 rows: median %.1f ms over %d rounds (min %.1f, max %.1f); %s; "
                "target 1060 ms\n",
                Median(loading), rounds, *std::min_element(loading.begin(), loading.end()),
                *std::max_element(loading.begin(), loading.end()), bench::LinuxLoadingRun().c_str());
    PrintFirstUse("first key in the focused box, key sent to text changed", key);
    PrintFirstUse("first message box, click to box shown", box);
    PrintFirstUse("first page change, Ctrl+PageDown to page 2 shown", page);
    return 0;
}
