// A megabyte in a keyword box of the Windows program, with the native edit
// control: how long a paste takes, how long from a typed character to its
// paint, and what the program costs while it idles with the box focused.
// Prints figures; asserts nothing.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/win32/program.h"
#include "bench/win32/measure.h"
#include "ui/control_services.h"
#include "ui/win32/main_window.h"

namespace {

using bench::CpuMs;

using ui::win32::MainWindow;

double NowMs() {
    return static_cast<double>(MainWindow::NowNs()) / 1e6;
}

// Runs the message loop for `ms` milliseconds, waking only for messages.
void RunFor(double ms) {
    const double until = NowMs() + ms;
    for (double left = ms; left > 0; left = until - NowMs()) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::max(1.0, until - NowMs())), QS_ALLINPUT);
    }
}

// Handles every message waiting, and those they bring on, until none is left.
void Drain() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

BOOL CALLBACK NeedsPaint(HWND hwnd, LPARAM found) {
    if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE))
        *reinterpret_cast<bool*>(found) = true;
    return TRUE;
}

// Runs the message loop until the window has nothing left to paint; a
// bound of 60 s only guards against a hang.
void RunUntilPainted(HWND window) {
    const double until = NowMs() + 60'000;
    for (;;) {
        Drain();
        bool unpainted = GetUpdateRect(window, nullptr, FALSE) != FALSE;
        EnumChildWindows(window, NeedsPaint, reinterpret_cast<LPARAM>(&unpainted));
        if (!unpainted)
            return;
        if (NowMs() > until) {
            std::printf("timed out after 60 s waiting for the window to be painted\n");
            std::exit(1);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

void SetClipboard(const std::wstring& text) {
    OpenClipboard(nullptr);
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

void Measure(const char* kind, const std::wstring& text) {
    MainWindow* window = MainWindow::Build(GetModuleHandleW(nullptr));
    window->Show();
    HWND box = window->Control(u"编辑框2");
    SetFocus(box);
    RunUntilPainted(window->Hwnd());

    SetClipboard(text);
    double started = NowMs();
    SendMessageW(box, WM_PASTE, 0, 0);
    UpdateWindow(box);
    const double pasteMs = NowMs() - started;
    const size_t bytes = ui::GetControlText(u"编辑框2").size();
    std::printf("%-10s paste %8.1f ms (%zu bytes kept)\n", kind, pasteMs, bytes);
    std::fflush(stdout);

    // Five key presses, or one where a key press takes more than ten seconds.
    std::vector<double> keys;
    for (int i = 0; i < 5 && (keys.empty() || keys.back() < 10'000); ++i) {
        RunFor(50);
        started = NowMs();
        SendMessageW(box, WM_CHAR, L'a', 0);
        UpdateWindow(box);
        keys.push_back(NowMs() - started);
    }
    std::sort(keys.begin(), keys.end());

    const double cpu = CpuMs();
    started = NowMs();
    RunFor(5000);
    const double idle = (CpuMs() - cpu) / (NowMs() - started) * 100;
    std::printf("%-10s key to paint %7.1f ms (median of %zu, max %.1f), idle over 5 s %5.1f %% of a core\n", kind,
                keys[keys.size() / 2], keys.size(), keys.back(), idle);
    std::fflush(stdout);
    window->Close();
    Drain();
}

}  // namespace

int main() {
    constexpr size_t kMegabyte = size_t{1} << 20;
    std::wstring chinese;
    const std::wstring phrase = L"关键词优化软件全国代理北京网通上海电信";
    while (chinese.size() < kMegabyte / 2)
        chinese += phrase;
    chinese.resize(kMegabyte / 2);
    std::wstring ascii;
    while (ascii.size() < kMegabyte)
        ascii += L"keyword optimisation ";
    ascii.resize(kMegabyte);
    std::wstring uncovered;  // plane-15 private use: no font covers it
    for (size_t i = 0; i < kMegabyte / 4; ++i) {
        const unsigned code = 0xF0000 + static_cast<unsigned>(i % 0x1000) - 0x10000;
        uncovered += static_cast<wchar_t>(0xD800 + (code >> 10));
        uncovered += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    }
    std::printf("1 MB in the focused title box 编辑框2 (native edit control):\n");
    Measure("empty", L"");
    Measure("Chinese", chinese);
    Measure("ASCII", ascii);
    Measure("uncovered", uncovered);
    return 0;
}
