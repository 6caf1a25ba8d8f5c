// Drives qorvane-seo.exe from outside, as a user would: finds its window by
// its title, finds controls where they are on screen, types with character
// messages, presses buttons and keys, reads list rows and tab titles from the
// other process, answers the message boxes and reads the exit code.
//
//   e2e_driver run          start-up, the proxy list, a run to the daily limit, Esc
//   e2e_driver close-early  Esc during the loading run
//   e2e_driver window       the frame, place, size and pages, and the border of every edit
//                           box of page 1 on screen (at the prefix's dots per inch)
//   e2e_driver focus        the focus after each message box, closed by Enter, Esc and a
//                           click, and after a box over a box, with keys and clicks as
//                           the keyboard and mouse send them
//   e2e_driver minimise     the focus after minimise and restore
//   e2e_driver accessibility the names and roles a screen reader reads, asked from this
//                           process as a screen reader asks them, the page tabs included
//   e2e_driver pages        the pages turned by Ctrl+Tab, Ctrl+PageDown, Ctrl+Shift+Tab and
//                           Ctrl+PageUp from every kind of control and from the empty pages:
//                           the page shown, the focus, what a screen reader hears, Tab after
//                           a turn, and the arrows on the tab strip
//   e2e_driver tour DIR     shows each page in turn for a screenshot: writes DIR\pageN.ready
//                           and waits for DIR\pageN.done
//
// Every wait is for an event (a window, a box, the focus, a text, the process's
// end), polled with a generous bound that only guards against a hang; a wait
// that runs out says what it waited for and what it saw. Prints what it
// checks; exits 0 when every check held.
#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ui/form.h"

namespace {

int g_failures = 0;
int g_dpi = 96;

// The bound of every wait for an event: long enough for a machine busy with
// other work, short of a test's own time limit. The program's first start in
// a fresh prefix gets longer.
constexpr int kWaitMs = 60'000;
constexpr int kColdStartMs = 180'000;

void Check(bool ok, const std::string& what) {
    std::printf("%s: %s\n", ok ? "ok" : "FAIL", what.c_str());
    std::fflush(stdout);
    if (!ok)
        ++g_failures;
}

[[noreturn]] void Fatal(const std::string& what) {
    std::printf("FAIL: %s\n", what.c_str());
    std::fflush(stdout);
    std::exit(1);
}

std::string Utf8(const std::wstring& wide) {
    if (wide.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

int64_t NowMs() {
    return static_cast<int64_t>(GetTickCount64());
}

// Polls `done` until it holds; false when `timeoutMs` ran out first, after
// saying what was awaited.
bool WaitFor(const std::function<bool()>& done, const std::string& what, int timeoutMs = kWaitMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (!done()) {
        if (NowMs() > deadline) {
            std::printf("   timed out after %d s waiting for %s\n", timeoutMs / 1000, what.c_str());
            std::fflush(stdout);
            return false;
        }
        // Meanwhile this thread's messages are handled: the accessibility
        // events a screen reader listens to come to it as messages.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

int Scale(int length) {
    return MulDiv(length, g_dpi, 96);
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[1024] = {};
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, kWaitMs, nullptr);
    return text;
}

// Memory in the program's process, for the list and tab messages that pass
// structures by pointer.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD pid, size_t size) : size_(size) {
        process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (!process_)
            Fatal("cannot open the program's process");
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        if (!address_)
            Fatal("cannot allocate memory in the program's process");
    }
    ~RemoteBuffer() {
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        CloseHandle(process_);
    }
    char* At(size_t offset) const { return static_cast<char*>(address_) + offset; }
    void Write(size_t offset, const void* data, size_t size) const {
        WriteProcessMemory(process_, At(offset), data, size, nullptr);
    }
    void Read(size_t offset, void* data, size_t size) const { ReadProcessMemory(process_, At(offset), data, size, nullptr); }

private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    size_t size_;
};

// The colours of a rectangle of the screen as the user sees it (0xRRGGBB),
// read back from the display.
class ScreenCapture {
public:
    explicit ScreenCapture(RECT rect) : width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width_, height_, screen, rect.left, rect.top, SRCCOPY);
        SelectObject(memory, old);
        const auto* pixels = static_cast<const uint32_t*>(bits);
        pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * static_cast<size_t>(height_));
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] & 0xFFFFFF; }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

std::string Hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", colour);
    return text;
}

BOOL CALLBACK AddWindow(HWND hwnd, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
    return TRUE;
}

class Program {
public:
    void Start() {
        wchar_t path[MAX_PATH];
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        std::wstring exe(path);
        exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"qorvane-seo.exe";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        std::wstring commandLine = L"\"" + exe + L"\"";
        if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info_))
            Fatal("cannot start " + Utf8(exe));
        const std::wstring title = Wide(ui::kWindowTitle);
        const bool shown = WaitFor([&] {
            window_ = FindWindowW(nullptr, title.c_str());
            return (window_ && IsWindowVisible(window_)) || WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
        }, "the program's window \"" + Utf8(title) + "\" to be shown", kColdStartMs);
        if (!shown || !window_ || !IsWindowVisible(window_))
            Fatal("the window did not appear" + std::string(shown ? ": the program ended" : ""));
        Check(true, "the window \"" + Utf8(title) + "\" is shown");
    }

    HWND Window() const { return window_; }
    DWORD Pid() const { return info_.dwProcessId; }

    // Where the form puts a control, on the screen.
    RECT Place(std::u16string_view name) const {
        POINT topLeft{0, 0};
        SIZE size{0, 0};
        std::u16string_view look = name;
        bool first = true;
        for (int depth = 0; depth < 16 && !look.empty() && look.find(u'.') == std::u16string_view::npos; ++depth) {
            for (const ui::FormControl& control : ui::FormControls()) {
                if (control.name != look)
                    continue;
                topLeft.x += control.place.left;
                topLeft.y += control.place.top;
                if (first)
                    size = SIZE{control.place.width, control.place.height};
                first = false;
                look = control.parent;
                break;
            }
        }
        RECT rect{Scale(topLeft.x), Scale(topLeft.y), Scale(topLeft.x + size.cx), Scale(topLeft.y + size.cy)};
        MapWindowPoints(window_, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    // The control of the form with this name, found where it is on screen.
    HWND At(std::u16string_view name) const {
        const RECT rect = Place(name);
        HWND hwnd = WindowFromPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
        wchar_t className[64] = {};
        GetClassNameW(GetParent(hwnd), className, 64);
        if (lstrcmpiW(className, WC_COMBOBOXW) == 0)
            hwnd = GetParent(hwnd);
        return hwnd;
    }

    HWND Tabs() const { return FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr); }

    // The page picked in the tab control, read from the other process.
    int CurrentPage() const { return static_cast<int>(SendMessageW(Tabs(), TCM_GETCURSEL, 0, 0)); }

    // The pages: the tab control's child windows.
    std::vector<HWND> PageWindows() const {
        std::vector<HWND> pages;
        for (HWND child = GetWindow(Tabs(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            pages.push_back(child);
        return pages;
    }

    std::vector<std::wstring> TabTitles() const {
        HWND tabs = Tabs();
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        std::vector<std::wstring> titles;
        for (int index = 0; index < count; ++index) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            titles.push_back(ItemText(tabs, TCM_GETITEMW, static_cast<WPARAM>(index), item));
        }
        return titles;
    }

    // Clicks the tab of page `index` with the mouse, and waits until the
    // page's first control is on screen.
    void PickPage(int index) const {
        HWND tabs = Tabs();
        RemoteBuffer remote(Pid(), sizeof(RECT));
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.At(0)));
        RECT rect{};
        remote.Read(0, &rect, sizeof rect);
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageW(tabs, WM_LBUTTONUP, 0, point);
        const std::string page = "page " + std::to_string(index + 1);
        const bool picked = WaitFor([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index; }, page + " to be picked");
        Check(picked, page + " picked by a click on its tab");
        const char16_t* first = index == 0 ? u"编辑框1" : index == 1 ? u"超级列表框1" : nullptr;
        if (first)
            Check(WaitFor([&] { HWND c = At(first); return c && IsWindowVisible(c); }, "the controls of " + page + " to show"),
                  page + " shows its controls");
    }

    std::wstring Cell(HWND list, int row, int column) const {
        LVITEMW item{};
        item.iSubItem = column;
        return ItemText(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), item);
    }

    // The text of an item of a control in the program's process: the item
    // (a TCITEMW or LVITEMW) and a buffer for its text are placed there, and
    // `message` fills the text in.
    template <typename Item>
    std::wstring ItemText(HWND control, UINT message, WPARAM index, Item item) const {
        RemoteBuffer remote(Pid(), 4096);
        item.pszText = reinterpret_cast<wchar_t*>(remote.At(1024));
        item.cchTextMax = 256;
        remote.Write(0, &item, sizeof item);
        SendMessageW(control, message, index, reinterpret_cast<LPARAM>(remote.At(0)));
        wchar_t text[256] = {};
        remote.Read(1024, text, sizeof text - sizeof(wchar_t));
        return text;
    }

    // Types text into a box with character messages: one per UTF-16 unit.
    void Type(HWND box, const std::wstring& text) const {
        PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
        PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
        for (wchar_t c : text)
            PostMessageW(box, WM_CHAR, c, 1);
    }

    void PressKey(HWND target, WPARAM key) const {
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
    }

    // ---- input as the keyboard and the mouse give it: to the window with
    // the focus, and to the window under the pointer.

    static void Key(WORD key) {
        INPUT input[2]{};
        input[0].type = INPUT_KEYBOARD;
        input[0].ki.wVk = key;
        input[1] = input[0];
        input[1].ki.dwFlags = KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }

    static void KeyText(const std::wstring& text) {
        for (wchar_t c : text) {
            INPUT input[2]{};
            input[0].type = INPUT_KEYBOARD;
            input[0].ki.wScan = c;
            input[0].ki.dwFlags = KEYEVENTF_UNICODE;
            input[1] = input[0];
            input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
            SendInput(2, input, sizeof(INPUT));
        }
    }

    // Keys held down together: pressed in this order, the last one then
    // released first, as a hand on the keyboard does.
    static void Chord(const std::vector<WORD>& keys) {
        std::vector<INPUT> input;
        for (WORD key : keys)
            input.push_back(KeyInput(key, 0));
        for (auto key = keys.rbegin(); key != keys.rend(); ++key)
            input.push_back(KeyInput(*key, KEYEVENTF_KEYUP));
        SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
    }

    static INPUT KeyInput(WORD key, DWORD flags) {
        INPUT input{};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        // Page Up, Page Down and the arrows of their own block are extended keys.
        const bool extended = key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT || key == VK_UP
                              || key == VK_DOWN;
        input.ki.dwFlags = flags | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
        return input;
    }

    // A left click in the middle of a window.
    static void Click(HWND hwnd) {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        INPUT input[2]{};
        input[0].type = INPUT_MOUSE;
        input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        input[1].type = INPUT_MOUSE;
        input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        SendInput(2, input, sizeof(INPUT));
    }

    // ---- the program's input state, as the system keeps it for its thread

    GUITHREADINFO Input() const {
        GUITHREADINFO info{};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
        return info;
    }

    // What a window is, for a report: the form's name of a control of page
    // 1, or its class and text.
    std::string Describe(HWND hwnd) const {
        if (!hwnd)
            return "nothing";
        if (hwnd == window_)
            return "the main window";
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        for (const ui::FormControl& control : ui::FormControls()) {
            if (control.kind == ui::Kind::Timer || control.hidden || control.parent == u"选择夹1.2")
                continue;
            const RECT place = Place(control.name);
            if (place.left == rect.left && place.top == rect.top && place.right == rect.right && At(control.name) == hwnd)
                return Utf8(std::wstring(control.name.begin(), control.name.end()));
        }
        wchar_t className[64] = {};
        GetClassNameW(hwnd, className, 64);
        return std::string(GetParent(hwnd) ? "a window " : "a top-level window ") + Utf8(className) + " \""
               + Utf8(TextOf(hwnd)) + "\"";
    }

    std::string DescribeInput() const {
        const GUITHREADINFO input = Input();
        return "active: " + Describe(input.hwndActive) + ", focus: " + Describe(input.hwndFocus);
    }

    // Waits until `active` is the program's active window and `focus` has
    // the keyboard focus; checks that it came.
    void ExpectFocus(HWND active, HWND focus, const std::string& what) const {
        const std::string before = DescribeInput();
        const bool came = WaitFor([&] {
            const GUITHREADINFO input = Input();
            return input.hwndActive == active && input.hwndFocus == focus;
        }, what);
        Check(came, what + (came ? "" : " (at first " + before + "; in the end " + DescribeInput() + ")"));
    }

    void ExpectFocus(HWND focus, const std::string& what) const { ExpectFocus(window_, focus, what); }

    // ---- message boxes

    // The open message box of the program that shows `text` (any text when
    // empty), or null.
    HWND MessageBox(const std::wstring& text = {}) const {
        HWND box = nullptr;
        while ((box = FindWindowExW(nullptr, box, L"#32770", L"信息：")) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(box, &pid);
            if (pid == Pid() && IsWindowVisible(box) && (text.empty() || TextOf(GetDlgItem(box, 0xFFFF)) == text))
                return box;
        }
        return nullptr;
    }

    // Waits for the box that shows `expected` to open and to take the
    // keyboard, with its button renamed; checks what it shows. Null when it
    // did not come.
    HWND ExpectMessageBox(const std::wstring& expected) const {
        HWND box = nullptr;
        const bool opened = WaitFor([&] {
            box = MessageBox(expected);
            return box && TextOf(GetDlgItem(box, IDOK)) == L"确定" && Input().hwndActive == box;
        }, "a message box \"" + Utf8(expected) + "\" to open and take the keyboard");
        Check(opened, "a message box \"" + Utf8(expected) + "\" opens"
                          + (opened ? "" : " (" + (box ? "open, " + DescribeInput() : "none open") + ")"));
        if (!opened)
            return nullptr;
        int buttons = 0;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            if (lstrcmpiW(className, L"Button") == 0 && IsWindowVisible(child))
                ++buttons;
        }
        Check(buttons == 1, "one button, \"确定\"");
        Check(!IsWindowEnabled(window_), "the main window takes no input while the box is open");
        Check(GetWindow(box, GW_OWNER) == nullptr, "the box has no owner window");
        return box;
    }

    // Waits until a box is gone and the program has finished handling its
    // close: a message sent to its thread is answered only from its loop.
    void ExpectClosed(HWND box, const std::string& how) const {
        Check(WaitFor([&] { return !IsWindow(box); }, "the message box to close (" + how + ")"), "the box closes (" + how + ")");
        DWORD_PTR result = 0;
        SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &result);
    }

    // Waits for a message box, checks it and presses its one button.
    void AnswerMessageBox(const std::wstring& expected) const {
        HWND box = ExpectMessageBox(expected);
        if (!box)
            return;
        PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        ExpectClosed(box, "its button pressed");
    }

    // ---- painting

    // Waits until the program has painted everything: no window of it is
    // left with a part to paint, and its thread, gone idle since, has put
    // its paint on the screen.
    bool WaitUntilPainted() const {
        const bool painted = WaitFor([&] {
            std::vector<HWND> windows{window_};
            EnumChildWindows(window_, &AddWindow, reinterpret_cast<LPARAM>(&windows));
            for (HWND hwnd : windows) {
                if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE))
                    return false;
            }
            return true;
        }, "the window to be painted");
        for (int trip = 0; trip < 2; ++trip) {
            DWORD_PTR result = 0;
            SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &result);
        }
        return painted;
    }

    // Waits for the process to end; returns its exit code.
    DWORD Finish() {
        if (WaitForSingleObject(info_.hProcess, kWaitMs) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 99);
            Fatal("the program did not end within " + std::to_string(kWaitMs / 1000) + " s");
        }
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
        return code;
    }

private:
    PROCESS_INFORMATION info_{};
    HWND window_ = nullptr;
};

void ScenarioRun() {
    Program program;
    program.Start();
    const int64_t shownAt = NowMs();

    program.PickPage(1);
    HWND list = program.At(u"超级列表框1");
    Check(list && IsWindowVisible(list), "page 全国代理IP shows the list");
    const bool filled = WaitFor([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 100; }, "the list to hold 100 rows");
    Check(filled, "the list fills with 100 rows");
    std::printf("   the list filled %lld ms after the window was shown\n", static_cast<long long>(NowMs() - shownAt));
    // Watched for a while: nothing more comes.
    Sleep(300);
    Check(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 100, "and stays at 100 rows");
    Check(program.Cell(list, 0, 0) == L"1" && program.Cell(list, 99, 0) == L"100", "ids run from 1 to 100");
    Check(program.Cell(list, 0, 2) == L"NA" && program.Cell(list, 0, 4) == L"支持√", "row 1 reads NA and 支持√");
    const std::wstring line = program.Cell(list, 0, 1);
    Check(line.size() > 3 && line.substr(line.size() - 3) == L"-10", "row 1 is the line with counter 10: " + Utf8(line));

    program.PickPage(0);
    HWND keyword = program.At(u"编辑框1");
    HWND count = program.At(u"编辑框3");
    HWND start = program.At(u"按钮1");
    Check(keyword && count && start, "the keyword box, the count box and the start button are where the form puts them");
    Check(TextOf(start) == L"开始/停止", "the start button reads 开始/停止");

    // The empty grid is refused.
    PostMessageW(start, BM_CLICK, 0, 0);
    program.AnswerMessageBox(L"关键词与标题不能为空");

    program.Type(keyword, L"手机 SEO");
    Check(WaitFor([&] { return TextOf(keyword) == L"手机 SEO"; }, "the typed keyword in 编辑框1"), "the typed keyword is in the box");
    SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"48"));
    PostMessageW(start, BM_CLICK, 0, 0);
    program.AnswerMessageBox(L"已开始优化");
    Check(WaitFor([&] { return TextOf(count) != L"48"; }, "the first tick of the run"), "a tick after the box: "
          + Utf8(TextOf(count)));
    Check(TextOf(count) == L"49", "the first tick counts 49");
    program.AnswerMessageBox(L"每天只能优化50次，请明天再试");
    Check(TextOf(count) == L"50" && TextOf(program.At(u"编辑框6")) == L"2", "row 1 stops at 50, row 2 at 2");
    // Watched for longer than a period of the click timer: nothing more comes.
    Sleep(1500);
    Check(program.MessageBox() == nullptr && TextOf(count) == L"50", "no tick and no message after the limit");

    program.PressKey(keyword, VK_ESCAPE);
    Check(program.Finish() == 0, "Esc closes the window and the program exits with code 0");
}

void ScenarioCloseEarly() {
    Program program;
    program.Start();
    program.PressKey(program.At(u"编辑框2"), VK_ESCAPE);
    Check(program.Finish() == 0, "Esc during the loading run: the program exits with code 0");
}

// The border of an edit box on screen: its top rows have the colours of its
// left column and its bottom rows those of its right column, all along, so
// nothing drawn after the box (a group box's frame or face) covers it.
void CheckEditBorder(const Program& program, std::u16string_view name) {
    const std::string label = Utf8(std::wstring(name.begin(), name.end()));
    HWND box = program.At(name);
    RECT rect{};
    GetWindowRect(box, &rect);
    const ScreenCapture shot(rect);
    const int w = shot.Width();
    const int h = shot.Height();
    std::string wrong;
    for (int depth = 0; depth < 2 && wrong.empty(); ++depth) {
        const uint32_t top = shot.At(depth, h / 2);
        const uint32_t bottom = shot.At(w - 1 - depth, h / 2);
        for (int x = 2; x < w - 2 && wrong.empty(); ++x) {
            if (shot.At(x, depth) != top)
                wrong = "row " + std::to_string(depth) + " at x " + std::to_string(x) + " is " + Hex(shot.At(x, depth))
                        + ", its left edge " + Hex(top);
            else if (shot.At(x, h - 1 - depth) != bottom)
                wrong = "row " + std::to_string(h - 1 - depth) + " at x " + std::to_string(x) + " is "
                        + Hex(shot.At(x, h - 1 - depth)) + ", its right edge " + Hex(bottom);
        }
    }
    Check(wrong.empty(), label + ": its border on screen is whole at " + std::to_string(g_dpi) + " dpi"
                             + (wrong.empty() ? "" : " (" + wrong + ")"));
}

void ScenarioWindow() {
    Program program;
    program.Start();
    HWND window = program.Window();
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    Check((style & WS_MINIMIZEBOX) && !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME) && (style & WS_SYSMENU),
          "fixed frame with a minimise button, no maximise button");
    RECT client{};
    GetClientRect(window, &client);
    Check(client.right == Scale(720) && client.bottom == Scale(448),
          "client area " + std::to_string(client.right) + "x" + std::to_string(client.bottom) + " at " + std::to_string(g_dpi)
              + " dpi");
    RECT frame{};
    GetWindowRect(window, &frame);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - Scale(723)) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - Scale(490)) / 2;
    Check(std::abs(frame.left - left) <= 1 && std::abs(frame.top - top) <= 1,
          "placed at " + std::to_string(frame.left) + "," + std::to_string(frame.top) + ", centred by the rule at "
              + std::to_string(left) + "," + std::to_string(top));
    const std::vector<std::wstring> titles = program.TabTitles();
    Check(titles == std::vector<std::wstring>{L"软件说明", L"全国代理IP", L"设置", L"留言"}, "the four page titles");
    HWND keyword = program.At(u"编辑框1");
    RECT box{};
    GetWindowRect(keyword, &box);
    Check(box.right - box.left == Scale(104) && box.bottom - box.top == Scale(24), "编辑框1 scales with the screen");
    Check(TextOf(program.At(u"编辑框3")) == L"0" && TextOf(program.At(u"组合框1")) == L"xp"
              && TextOf(program.At(u"组合框2")) == L"一词一换" && TextOf(program.At(u"组合框4")).empty(),
          "initial texts of the grid and the combo boxes");
    // Every edit box of page 1 as painted at start-up: the group boxes that
    // hold them paint nothing over them.
    Check(program.WaitUntilPainted(), "the window is painted");
    for (const ui::FormControl& control : ui::FormControls()) {
        if (control.kind == ui::Kind::EditBox && !control.hidden)
            CheckEditBorder(program, control.name);
    }
    SendMessageW(window, WM_CLOSE, 0, 0);
    Check(program.Finish() == 0, "closed with its close box: exit code 0");
}

// The focus after every message box, closed by Enter, Esc and a click: it
// comes back to the control that had it when the box opened, with keys and
// clicks as the keyboard and mouse give them.
void ScenarioFocus() {
    Program program;
    program.Start();
    HWND keyword = program.At(u"编辑框1");
    HWND count = program.At(u"编辑框3");
    HWND start = program.At(u"按钮1");
    const auto setCount = [&](const wchar_t* text) { SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); };
    program.ExpectFocus(keyword, "the window takes the keyboard with the focus in 编辑框1");

    // A click on the start button gives it the focus; the empty grid is
    // refused. Enter closes the box.
    Program::Click(start);
    HWND box = program.ExpectMessageBox(L"关键词与标题不能为空");
    if (box) {
        Program::Key(VK_RETURN);
        program.ExpectClosed(box, "Enter");
    }
    program.ExpectFocus(start, "after the box closed by Enter, the focus is back on 按钮1");

    // A keyword typed; the start button clicked. Esc closes the box, and the
    // run begins far from the limit.
    Program::Click(keyword);
    program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
    Program::KeyText(L"手机");
    Check(WaitFor([&] { return TextOf(keyword) == L"手机"; }, "the typed keyword in 编辑框1"), "typed keys reach 编辑框1");
    Program::Click(start);
    if ((box = program.ExpectMessageBox(L"已开始优化")) != nullptr) {
        Program::Key(VK_ESCAPE);
        program.ExpectClosed(box, "Esc");
    }
    program.ExpectFocus(start, "after the box closed by Esc, the focus is back on 按钮1");

    // The limit message, opened by a tick of the click timer while the focus
    // is in a box. A click on its button closes it.
    Program::Click(keyword);
    program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
    setCount(L"49");  // the next tick reaches the limit
    if ((box = program.ExpectMessageBox(L"每天只能优化50次，请明天再试")) != nullptr) {
        Program::Click(GetDlgItem(box, IDOK));
        program.ExpectClosed(box, "a click");
    }
    program.ExpectFocus(keyword, "after the limit message from a tick closed by a click, the focus is back in 编辑框1");
    Program::KeyText(L"1");
    Check(WaitFor([&] { return TextOf(keyword) == L"手机1"; }, "the next typed key in 编辑框1"), "and keys go to it");

    // A box over a box: with the run going, start clicked again opens the
    // start message, and a tick behind it opens the limit message over it.
    setCount(L"0");
    Program::Click(start);
    if ((box = program.ExpectMessageBox(L"已开始优化")) != nullptr) {
        Program::Key(VK_RETURN);
        program.ExpectClosed(box, "Enter");
    }
    program.ExpectFocus(start, "after the box closed by Enter, the focus is back on 按钮1");
    Program::Click(start);
    HWND outer = program.ExpectMessageBox(L"已开始优化");
    setCount(L"49");  // the next tick, behind the open box, reaches the limit
    HWND inner = program.ExpectMessageBox(L"每天只能优化50次，请明天再试");
    if (outer && inner) {
        Check(IsWindowVisible(outer) != FALSE, "the limit message opened over the start message");
        Program::Key(VK_ESCAPE);
        program.ExpectClosed(inner, "Esc");
        program.ExpectFocus(outer, GetDlgItem(outer, IDOK), "the start message under it has the keyboard again");
        Program::Click(GetDlgItem(outer, IDOK));
        program.ExpectClosed(outer, "a click");
        program.ExpectFocus(start, "after both boxes closed, the focus is back on 按钮1");
        // Closing the start message started the click timer anew: its first
        // tick reaches the limit once more.
        if ((box = program.ExpectMessageBox(L"每天只能优化50次，请明天再试")) != nullptr) {
            Program::Key(VK_RETURN);
            program.ExpectClosed(box, "Enter");
        }
        program.ExpectFocus(start, "after the limit message closed by Enter, the focus is back on 按钮1");
    }

    Program::Key(VK_ESCAPE);
    Check(program.Finish() == 0, "Esc closes the window: exit code 0");
}

// Minimised and restored, as the caption's minimise button and the taskbar
// do it: the focus comes back to the control that had it.
void ScenarioMinimise() {
    Program program;
    program.Start();
    HWND window = program.Window();
    HWND title = program.At(u"编辑框5");
    program.ExpectFocus(program.At(u"编辑框1"), "the window takes the keyboard with the focus in 编辑框1");
    Program::Click(title);
    program.ExpectFocus(title, "a click puts the focus in 编辑框5");
    for (int round = 1; round <= 2; ++round) {
        const std::string when = round == 1 ? "" : " again";
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        Check(WaitFor([&] { return IsIconic(window) != FALSE; }, "the window to be minimised"), "the window is minimised" + when);
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        Check(WaitFor([&] { return !IsIconic(window) && IsWindowVisible(window); }, "the window to be restored"),
              "the window is restored" + when);
        program.ExpectFocus(title, "after minimise and restore, the focus is back in 编辑框5");
        const std::wstring typed(static_cast<size_t>(round), L'5');
        Program::KeyText(L"5");
        Check(WaitFor([&] { return TextOf(title) == typed; }, "the typed key in 编辑框5"), "and keys go to it");
    }
    Program::Key(VK_ESCAPE);
    Check(program.Finish() == 0, "Esc closes the window: exit code 0");
}

// What a screen reader, another process, reads from a control: its name and
// role, or an empty name when it has none.
std::pair<std::wstring, std::wstring> ReadAccessible(HWND control) {
    IAccessible* object = nullptr;
    const HRESULT got = AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object));
    if (FAILED(got) || !object)
        return {L"", L"(no accessible object: " + std::to_wstring(static_cast<uint32_t>(got)) + L")"};
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    std::wstring read;
    if (object->get_accName(self, &name) == S_OK && name)
        read = name;
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    wchar_t roleText[64] = L"?";
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4)
        GetRoleTextW(static_cast<DWORD>(role.lVal), roleText, 64);
    object->Release();
    return {read, roleText};
}

// The tab control as a screen reader reads it from another process: its
// items (the tabs), their names and roles, the one selected, and the one
// focused while the control has the focus.
struct PageTabsAsRead {
    LONG count = -1;
    LONG selected = 0;  // 1 to the count; 0 for none or no answer
    LONG focused = 0;
    std::vector<std::wstring> names;
    std::vector<LONG> roles;
    std::vector<LONG> states;
};

PageTabsAsRead ReadPageTabs(HWND tabs) {
    PageTabsAsRead read;
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(tabs, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object)))
        || !object)
        return read;
    if (object->get_accChildCount(&read.count) != S_OK)
        read.count = -1;
    for (LONG item = 1; item <= 4; ++item) {
        VARIANT child;
        VariantInit(&child);
        child.vt = VT_I4;
        child.lVal = item;
        BSTR name = nullptr;
        read.names.emplace_back(object->get_accName(child, &name) == S_OK && name ? name : L"");
        SysFreeString(name);
        VARIANT role;
        VariantInit(&role);
        read.roles.push_back(object->get_accRole(child, &role) == S_OK && role.vt == VT_I4 ? role.lVal : -1);
        VARIANT state;
        VariantInit(&state);
        read.states.push_back(object->get_accState(child, &state) == S_OK && state.vt == VT_I4 ? state.lVal : 0);
    }
    VARIANT selection;
    VariantInit(&selection);
    if (object->get_accSelection(&selection) == S_OK && selection.vt == VT_I4)
        read.selected = selection.lVal;
    VariantClear(&selection);
    VARIANT focus;
    VariantInit(&focus);
    if (object->get_accFocus(&focus) == S_OK && focus.vt == VT_I4)
        read.focused = focus.lVal;
    VariantClear(&focus);
    object->Release();
    return read;
}

// Checks what a screen reader reads from the tab control on page `index`:
// four tabs named by their titles, the one of that page selected, and
// focused when `focused`.
void CheckPageTabsAsRead(const Program& program, int index, bool focused, const std::string& when) {
    const std::vector<std::wstring> titles = program.TabTitles();
    const PageTabsAsRead read = ReadPageTabs(program.Tabs());
    Check(read.count == 4, when + ": the tab control has " + std::to_string(read.count) + " items, its 4 tabs");
    Check(read.names == titles, when + ": its items are called by the tabs' titles (" + Utf8(read.names.empty() ? L"" : read.names[0])
                                    + ", ...)");
    bool roles = read.roles.size() == 4;
    for (LONG role : read.roles)
        roles = roles && role == ROLE_SYSTEM_PAGETAB;
    Check(roles, when + ": each item's role is page tab");
    const std::wstring selectedName = read.selected >= 1 && read.selected <= 4 ? read.names[static_cast<size_t>(read.selected - 1)] : L"";
    Check(read.selected == index + 1 && selectedName == titles[static_cast<size_t>(index)],
          when + ": the selected item is number " + std::to_string(read.selected) + ", \"" + Utf8(selectedName) + "\"; wanted \""
              + Utf8(titles[static_cast<size_t>(index)]) + "\"");
    const LONG state = read.states.size() == 4 ? read.states[static_cast<size_t>(index)] : 0;
    Check((state & STATE_SYSTEM_SELECTED) != 0, when + ": its state says selected");
    if (focused)
        Check(read.focused == index + 1 && (state & STATE_SYSTEM_FOCUSED) != 0,
              when + ": the tab strip has the focus, and its focused item is the selected one (item "
                  + std::to_string(read.focused) + ")");
}

// A screen reader's own way to a page: the first tab where it is on screen,
// with its action, which picks page 1 as a click on the tab does.
void CheckPageTabAction(const Program& program) {
    HWND tabs = program.Tabs();
    IAccessible* object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(tabs, OBJID_CLIENT, __uuidof(IAccessible), reinterpret_cast<void**>(&object)))
        || !object) {
        Check(false, "the tab control has an accessible object");
        return;
    }
    VARIANT first;
    VariantInit(&first);
    first.vt = VT_I4;
    first.lVal = 1;
    RemoteBuffer remote(program.Pid(), sizeof(RECT));
    SendMessageW(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(remote.At(0)));
    RECT rect{};
    remote.Read(0, &rect, sizeof rect);
    MapWindowPoints(tabs, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    long left = 0, top = 0, width = 0, height = 0;
    const HRESULT located = object->accLocation(&left, &top, &width, &height, first);
    Check(located == S_OK && left == rect.left && top == rect.top && width == rect.right - rect.left
              && height == rect.bottom - rect.top,
          "tab 1 is where it is on screen: " + std::to_string(left) + "," + std::to_string(top) + " " + std::to_string(width) + "x"
              + std::to_string(height));
    BSTR action = nullptr;
    const bool named = object->get_accDefaultAction(first, &action) == S_OK && action && *action;
    Check(named, "tab 1 has an action: \"" + Utf8(action ? action : L"") + "\"");
    SysFreeString(action);
    const HRESULT done = object->accDoDefaultAction(first);
    object->Release();
    HWND keyword = program.At(u"编辑框1");
    const bool picked = SUCCEEDED(done) && WaitFor([&] {
        keyword = program.At(u"编辑框1");
        return program.CurrentPage() == 0 && IsWindowVisible(keyword) && program.Input().hwndFocus == keyword;
    }, "tab 1's action to show page 1 with the focus in 编辑框1");
    Check(picked, "tab 1's action shows page 1 with the focus in 编辑框1 (" + program.DescribeInput() + ")");
}

// Every control of page 1 that the keyboard reaches, asked for its name from
// another process: none is nameless and no two read the same.
void CheckPageOneNames(const Program& program) {
    HWND page = GetParent(program.At(u"编辑框1"));
    std::vector<std::pair<HWND, std::wstring>> read;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if ((GetWindowLongW(child, GWL_STYLE) & WS_TABSTOP) && IsWindowVisible(child))
            read.emplace_back(child, ReadAccessible(child).first);
    }
    const size_t wanted = ui::FocusOrder().size() - 1;  // all but 超级列表框1, on page 2
    Check(read.size() == wanted, "page 1 holds " + std::to_string(read.size()) + " controls the keyboard reaches, "
                                     + std::to_string(wanted) + " in the focus order");
    std::string alike;
    for (size_t i = 0; i < read.size(); ++i) {
        const std::string who = program.Describe(read[i].first);
        Check(!read[i].second.empty(), who + " has a name: \"" + Utf8(read[i].second) + "\"");
        for (size_t j = i + 1; j < read.size(); ++j) {
            if (read[i].second == read[j].second)
                alike += "; " + who + " and " + program.Describe(read[j].first) + " both read \"" + Utf8(read[i].second) + "\"";
        }
    }
    std::set<std::wstring> distinct;
    for (const auto& [hwnd, name] : read)
        distinct.insert(name);
    Check(!read.empty() && distinct.size() == read.size(),
          "the " + std::to_string(read.size()) + " names of page 1 are pairwise distinct (" + std::to_string(distinct.size())
              + " distinct" + alike + ")");
    const std::wstring second = ReadAccessible(program.At(u"组合框2")).first;
    const std::wstring third = ReadAccessible(program.At(u"组合框3")).first;
    Check(!second.empty() && second != third, "组合框2 reads \"" + Utf8(second) + "\", 组合框3 \"" + Utf8(third) + "\"");
    const std::wstring pages = ReadAccessible(program.At(u"编辑框28")).first;
    Check(pages.find(L"页") != std::wstring::npos, "编辑框28 reads \"" + Utf8(pages) + "\", with 页 in it");
}

// The names a screen reader reads, asked from this process as it asks them:
// the form's names, and the buttons' captions.
void ScenarioAccessibility() {
    Program program;
    program.Start();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::vector<std::pair<std::u16string_view, std::u16string_view>> expected;
    for (const ui::AccessibleName& accessible : ui::AccessibleNames())
        expected.emplace_back(accessible.control, accessible.name);
    expected.emplace_back(u"按钮1", u"开始/停止");
    expected.emplace_back(u"按钮2", u"暂停/继续");
    for (int page : {0, 1}) {
        program.PickPage(page);
        for (const auto& [control, name] : expected) {
            if ((control == u"超级列表框1") != (page == 1))
                continue;
            const auto [read, role] = ReadAccessible(program.At(control));
            const std::wstring wanted(name.begin(), name.end());
            Check(read == wanted, Utf8(std::wstring(control.begin(), control.end())) + " reads \"" + Utf8(read) + "\", role "
                                      + Utf8(role) + (read == wanted ? "" : ", not \"" + Utf8(wanted) + "\""));
        }
        if (page == 0)
            CheckPageOneNames(program);
        CheckPageTabsAsRead(program, page, false, "page " + std::to_string(page + 1) + " picked by a click");
    }
    // Turned by the keyboard to page 3, which has no control: the tab strip
    // has the focus, and the selected tab is the focused item.
    Program::Chord({VK_CONTROL, VK_TAB});
    const bool turned = WaitFor([&] { return program.CurrentPage() == 2 && program.Input().hwndFocus == program.Tabs(); },
                                "Ctrl+Tab to turn to page 3 with the focus on the tab strip");
    Check(turned, "Ctrl+Tab turns to page 3, the focus on the tab strip (" + program.DescribeInput() + ")");
    CheckPageTabsAsRead(program, 2, true, "page 3 turned to by Ctrl+Tab");
    CheckPageTabAction(program);
    CoUninitialize();
    SendMessageW(program.Window(), WM_CLOSE, 0, 0);
    Check(program.Finish() == 0, "exit code 0");
}

// ---------------------------------------------------------------- pages by keyboard

// The accessibility events of the program, as a screen reader gets them.
struct AccessibleEvent {
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
};
std::vector<AccessibleEvent> g_events;

void CALLBACK RecordEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
    g_events.push_back(AccessibleEvent{event, hwnd, object, child});
}

// The name a screen reader reads for what an event is about, asked as it
// asks: the object from the event, then the name of the item in it.
std::wstring NameFromEvent(const AccessibleEvent& event) {
    IAccessible* object = nullptr;
    VARIANT child;
    VariantInit(&child);
    if (FAILED(AccessibleObjectFromEvent(event.hwnd, static_cast<DWORD>(event.object), static_cast<DWORD>(event.child), &object,
                                         &child))
        || !object)
        return L"";
    BSTR name = nullptr;
    std::wstring read;
    if (object->get_accName(child, &name) == S_OK && name)
        read = name;
    SysFreeString(name);
    VariantClear(&child);
    object->Release();
    return read;
}

struct PageTurn {
    const char* name;
    std::vector<WORD> keys;
    int step;
};

const std::vector<PageTurn>& PageTurns() {
    static const std::vector<PageTurn> turns = {
        {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1},
        {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 1},
        {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, -1},
        {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}, -1},
    };
    return turns;
}

// The window's pages as seen from outside: which one is picked and shown,
// which controls show, and where the focus is.
class PageWatch {
public:
    // Learns the page windows by clicking each tab, and comes back to page 1.
    explicit PageWatch(Program& program) : program_(program) {
        tabs_ = program.Tabs();
        titles_ = program.TabTitles();
        keyword_ = program.At(u"编辑框1");
        pause_ = program.At(u"按钮2");
        system_ = program.At(u"组合框1");
        pages_.assign(4, nullptr);
        pages_[0] = GetParent(keyword_);
        program.PickPage(1);
        list_ = program.At(u"超级列表框1");
        pages_[1] = GetParent(list_);
        for (int page : {2, 3}) {
            program.PickPage(page);
            for (HWND window : program.PageWindows()) {
                if (IsWindowVisible(window))
                    pages_[static_cast<size_t>(page)] = window;
            }
        }
        program.PickPage(0);
        Check(pages_[0] && pages_[1] && pages_[2] && pages_[3] && pages_[2] != pages_[3] && pages_[0] != pages_[1],
              "the four pages are four windows");
    }

    HWND Tabs() const { return tabs_; }
    HWND List() const { return list_; }
    const std::wstring& Title(int page) const { return titles_[static_cast<size_t>(page)]; }

    // Where the focus goes when `page` is turned to: its first control in
    // the focus order, or the tab strip on a page without controls.
    HWND FirstOn(int page) const { return page == 0 ? keyword_ : page == 1 ? list_ : tabs_; }

    // Page `page` is picked and shown alone, with its controls and only
    // them, and the focus on its first control.
    bool Shows(int page) const {
        if (program_.CurrentPage() != page)
            return false;
        for (int other = 0; other < 4; ++other) {
            if ((IsWindowVisible(pages_[static_cast<size_t>(other)]) != FALSE) != (other == page))
                return false;
        }
        for (HWND control : {keyword_, pause_, system_}) {
            if ((IsWindowVisible(control) != FALSE) != (page == 0))
                return false;
        }
        if ((IsWindowVisible(list_) != FALSE) != (page == 1))
            return false;
        const GUITHREADINFO input = program_.Input();
        return input.hwndActive == program_.Window() && input.hwndFocus == FirstOn(page);
    }

    std::string Describe() const {
        std::string shown;
        for (int page = 0; page < 4; ++page) {
            if (IsWindowVisible(pages_[static_cast<size_t>(page)]))
                shown += (shown.empty() ? "" : ",") + std::to_string(page + 1);
        }
        return "tab " + std::to_string(program_.CurrentPage() + 1) + " picked, page(s) " + (shown.empty() ? "none" : shown)
               + " shown, " + program_.DescribeInput();
    }

    // Waits until page `page` shows with the focus on its first control.
    bool Expect(int page, const std::string& what) const {
        const std::string before = Describe();
        const bool shown = WaitFor([&] { return Shows(page); }, what);
        Check(shown, what + (shown ? "" : " (at first " + before + "; in the end " + Describe() + ")"));
        return shown;
    }

    // Waits for the event a screen reader hears when page `page` is picked:
    // `event` from the tab control about its tab, and reads that tab's name.
    void ExpectHeard(DWORD event, int page, const std::string& what) const {
        const char* kind = event == EVENT_OBJECT_SELECTION ? "selected" : "focused";
        AccessibleEvent found{};
        const bool heard = WaitFor([&] {
            for (const AccessibleEvent& e : g_events) {
                if (e.event == event && e.hwnd == tabs_ && e.object == OBJID_CLIENT && e.child == page + 1) {
                    found = e;
                    return true;
                }
            }
            return false;
        }, what + ": the tab control to say tab " + std::to_string(page + 1) + " is " + kind);
        const std::wstring name = heard ? NameFromEvent(found) : L"";
        Check(heard && name == Title(page), what + ": a screen reader hears the tab " + kind + ", \""
                                                + Utf8(name) + "\"" + (heard ? "" : " (no event came)"));
    }

    // The dotted rectangle a focused tab shows around its title, counted as
    // it is on screen: the changes of colour down the column just inside the
    // left edge of the tab of `page`, where no title reaches. None without
    // the rectangle; every other pixel with it.
    int FocusDots(int page) const {
        RemoteBuffer remote(program_.Pid(), sizeof(RECT));
        SendMessageW(tabs_, TCM_GETITEMRECT, static_cast<WPARAM>(page), reinterpret_cast<LPARAM>(remote.At(0)));
        RECT rect{};
        remote.Read(0, &rect, sizeof rect);
        MapWindowPoints(tabs_, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
        const ScreenCapture shot(rect);
        int changes = 0;
        for (int y = 4; y < shot.Height() - 3; ++y) {
            if (shot.At(3, y) != shot.At(3, y - 1))
                ++changes;
        }
        return changes;
    }

    // The current page by clicks, with the focus on its first control: the
    // page's tab clicked, after another's when it is already picked.
    void ClickTo(int page) const {
        if (program_.CurrentPage() == page)
            program_.PickPage((page + 1) % 4);
        program_.PickPage(page);
    }

private:
    Program& program_;
    HWND tabs_ = nullptr;
    HWND keyword_ = nullptr;
    HWND pause_ = nullptr;
    HWND system_ = nullptr;
    HWND list_ = nullptr;
    std::vector<HWND> pages_;
    std::vector<std::wstring> titles_;
};

// A place the keyboard starts from: reached by clicks and keys, and checked.
struct PageStart {
    std::string name;
    int page;
    std::function<bool()> reach;
};

// The pages turned by the keyboard from every kind of control and from the
// pages without one, both ways and round both ends.
void ScenarioPages() {
    Program program;
    program.Start();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_FOCUS, EVENT_OBJECT_SELECTION, nullptr, RecordEvent, program.Pid(), 0,
                                         WINEVENT_OUTOFCONTEXT);
    Check(hook != nullptr, "listening to the program's accessibility events");
    program.ExpectFocus(program.At(u"编辑框1"), "the window takes the keyboard with the focus in 编辑框1");
    const PageWatch pages(program);
    HWND keyword = program.At(u"编辑框1");
    HWND pause = program.At(u"按钮2");
    HWND system = program.At(u"组合框1");
    HWND systemWay = program.At(u"组合框2");
    HWND change = program.At(u"组合框4");
    HWND changeWay = program.At(u"组合框3");
    const auto field = [](HWND combo) { return FindWindowExW(combo, nullptr, L"Edit", nullptr); };

    // From 编辑框1, walking back the focus order with Shift+Tab: it wraps to
    // 按钮2, then comes to the combo boxes.
    const auto back = [&](int steps, HWND target, const std::string& name) {
        pages.ClickTo(0);
        Program::Click(keyword);
        program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
        for (int step = 0; step < steps; ++step)
            Program::Chord({VK_SHIFT, VK_TAB});
        const std::string what = std::to_string(steps) + " Shift+Tab from 编辑框1 bring the focus to " + name;
        const bool came = WaitFor([&] { return program.Input().hwndFocus == target; }, what);
        Check(came, what + (came ? "" : " (" + program.DescribeInput() + ")"));
        return came;
    };
    const auto dropped = [&](HWND combo, const std::string& name) {
        Program::Key(VK_F4);
        const bool open = WaitFor([&] { return SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0; }, name + "'s drop-down to open");
        Check(open, "F4 opens the drop-down of " + name);
        return open;
    };
    const std::vector<PageStart> starts = {
        {"编辑框1", 0, [&] {
             pages.ClickTo(0);
             Program::Click(keyword);
             program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
             return program.Input().hwndFocus == keyword;
         }},
        {"按钮2", 0, [&] { return back(1, pause, "按钮2"); }},
        {"组合框2, closed", 0, [&] { return back(6, systemWay, "组合框2"); }},
        {"组合框4's field, closed", 0, [&] { return back(5, field(change), "组合框4's field"); }},
        {"组合框1, dropped down", 0, [&] { return back(7, system, "组合框1") && dropped(system, "组合框1"); }},
        {"组合框3's field, dropped down", 0,
         [&] { return back(4, field(changeWay), "组合框3's field") && dropped(changeWay, "组合框3"); }},
        {"超级列表框1 on page 2", 1, [&] { pages.ClickTo(1); return pages.Expect(1, "a click on tab 2 shows page 2"); }},
        {"the tab strip on page 3", 2, [&] { pages.ClickTo(2); return pages.Expect(2, "a click on tab 3 shows page 3, the focus on the tab strip"); }},
        {"the tab strip on page 4", 3, [&] { pages.ClickTo(3); return pages.Expect(3, "a click on tab 4 shows page 4, the focus on the tab strip"); }},
    };
    for (const PageStart& start : starts) {
        for (const PageTurn& turn : PageTurns()) {
            const std::string what = std::string(turn.name) + " from " + start.name;
            if (!start.reach()) {
                Check(false, what + ": the start was not reached");
                continue;
            }
            const int to = (start.page + turn.step + 4) % 4;
            g_events.clear();
            Program::Chord(turn.keys);
            if (!pages.Expect(to, what + " turns to page " + std::to_string(to + 1) + " \"" + Utf8(pages.Title(to)) + "\""))
                continue;
            pages.ExpectHeard(EVENT_OBJECT_SELECTION, to, what);
            if (to >= 2)
                pages.ExpectHeard(EVENT_OBJECT_FOCUS, to, what);
            Check(program.WaitUntilPainted(), what + ": the window is painted");
            const int dots = pages.FocusDots(to);
            if (to >= 2)
                Check(dots >= 4, what + ": the selected tab shows the focus, a dotted rectangle (" + std::to_string(dots)
                                     + " changes of colour along its edge)");
            else
                Check(dots == 0, what + ": the tab strip shows no focus (" + std::to_string(dots)
                                     + " changes of colour inside the selected tab's edge)");
            for (HWND combo : {system, change, systemWay, changeWay})
                Check(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) == 0, what + ": no drop-down is left open");
        }
    }

    // Round and round with the keyboard alone: four turns forward come back
    // to page 1, four turns back too.
    pages.ClickTo(0);
    Program::Click(keyword);
    program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
    for (const PageTurn& turn : PageTurns()) {
        int page = 0;
        for (int step = 1; step <= 4; ++step) {
            page = (page + turn.step + 4) % 4;
            g_events.clear();
            Program::Chord(turn.keys);
            const std::string what = std::string(turn.name) + " number " + std::to_string(step) + " from page 1";
            if (!pages.Expect(page, what + " shows page " + std::to_string(page + 1)))
                break;
            pages.ExpectHeard(EVENT_OBJECT_SELECTION, page, what);
            if (page >= 2)
                pages.ExpectHeard(EVENT_OBJECT_FOCUS, page, what);
        }
    }

    // Tab and Shift+Tab after a turn: the form's order, wrapping, never the
    // tab strip; on a page without controls they leave the focus on the
    // strip, whose arrows then turn the page.
    if (pages.Shows(0)) {
        Program::Chord({VK_CONTROL, VK_NEXT});
        pages.Expect(1, "Ctrl+PageDown turns to page 2");
        Program::Chord({VK_CONTROL, VK_NEXT});
        pages.Expect(2, "Ctrl+PageDown again turns to page 3");
        Program::Key(VK_TAB);
        Program::Chord({VK_SHIFT, VK_TAB});
        Program::Key(VK_RIGHT);
        pages.Expect(3, "on page 3, Tab and Shift+Tab leave the focus on the tab strip: Right then turns to page 4");
        Program::Chord({VK_CONTROL, VK_NEXT});
        pages.Expect(0, "Ctrl+PageDown on page 4 turns to page 1");
        Program::Key(VK_TAB);
        program.ExpectFocus(program.At(u"编辑框2"), "after a turn to page 1, Tab brings the focus to 编辑框2");
        Program::Key(VK_TAB);
        program.ExpectFocus(program.At(u"编辑框3"), "and Tab again to 编辑框3");
        for (int step = 0; step < 3; ++step)
            Program::Chord({VK_SHIFT, VK_TAB});
        program.ExpectFocus(pause, "three Shift+Tab wrap back to 按钮2, the last of the order");
        Program::Key(VK_TAB);
        program.ExpectFocus(keyword, "Tab from 按钮2 wraps to 编辑框1, not to the tab strip");
    }

    // The arrows on the tab strip turn the pages as a tab control's own
    // keys do, the focus going where a click on the tab puts it.
    pages.ClickTo(2);
    if (pages.Expect(2, "a click on tab 3 shows page 3, the focus on the tab strip")) {
        Program::Key(VK_RIGHT);
        pages.Expect(3, "Right on the tab strip turns to page 4");
        Program::Key(VK_LEFT);
        pages.Expect(2, "Left turns back to page 3");
        Program::Key(VK_LEFT);
        pages.Expect(1, "Left again turns to page 2, the focus on the list");
        Program::Chord({VK_CONTROL, VK_SHIFT, VK_TAB});
        pages.Expect(0, "Ctrl+Shift+Tab turns from page 2 to page 1");
    }
    // And the tabs still answer clicks, each one.
    for (int page : {2, 3, 1, 0})
        program.PickPage(page);

    // Esc still closes the window, from the tab strip too.
    UnhookWinEvent(hook);
    CoUninitialize();
    pages.ClickTo(3);
    Program::Key(VK_ESCAPE);
    Check(program.Finish() == 0, "Esc on page 4 closes the window: exit code 0");
}

void ScenarioTour(const std::wstring& directory) {
    Program program;
    program.Start();
    for (int page = 0; page < 4; ++page) {
        program.PickPage(page);
        if (page == 1)
            Check(WaitFor([&] { return SendMessageW(program.At(u"超级列表框1"), LVM_GETITEMCOUNT, 0, 0) == 100; },
                          "the list to hold 100 rows"),
                  "the list holds 100 rows");
        Check(program.WaitUntilPainted(), "page " + std::to_string(page + 1) + " is painted");
        const std::wstring base = directory + L"\\page" + std::to_wstring(page + 1);
        HANDLE ready = CreateFileW((base + L".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(ready);
        Check(WaitFor([&] { return GetFileAttributesW((base + L".done").c_str()) != INVALID_FILE_ATTRIBUTES; },
                      "the screenshot of page " + std::to_string(page + 1)),
              "screenshot of page " + std::to_string(page + 1));
    }
    SendMessageW(program.Window(), WM_CLOSE, 0, 0);
    Check(program.Finish() == 0, "exit code 0");
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    HDC screen = GetDC(nullptr);
    g_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const std::wstring scenario = argc > 1 ? argv[1] : L"run";
    if (scenario == L"run")
        ScenarioRun();
    else if (scenario == L"close-early")
        ScenarioCloseEarly();
    else if (scenario == L"window")
        ScenarioWindow();
    else if (scenario == L"focus")
        ScenarioFocus();
    else if (scenario == L"minimise")
        ScenarioMinimise();
    else if (scenario == L"accessibility")
        ScenarioAccessibility();
    else if (scenario == L"pages")
        ScenarioPages();
    else if (scenario == L"tour" && argc > 2)
        ScenarioTour(argv[2]);
    else
        Fatal("unknown scenario");
    std::printf("%d failed\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
