// Drives qorvane-seo.exe from outside, as a user would: finds its window by
// its title, finds controls where they are on screen, types with character
// messages, presses buttons and keys, reads list rows and tab titles from the
// other process, answers the message boxes and reads the exit code.
//
//   e2e_driver run          start-up, the proxy list, a run to the daily limit, Esc
//   e2e_driver close-early  Esc during the loading run
//   e2e_driver window       the frame, place, size and pages; with --dpi N, at N dots per inch
//   e2e_driver tour DIR     shows each page in turn for a screenshot: writes DIR\pageN.ready
//                           and waits for DIR\pageN.done
//
// Prints what it checks; exits 0 when every check held.
#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "ui/form.h"

namespace {

int g_failures = 0;
int g_dpi = 96;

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

bool WaitFor(const std::function<bool()>& done, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (!done()) {
        if (NowMs() > deadline)
            return false;
        Sleep(10);
    }
    return true;
}

int Scale(int length) {
    return MulDiv(length, g_dpi, 96);
}

std::wstring TextOf(HWND hwnd) {
    wchar_t text[1024] = {};
    SendMessageTimeoutW(hwnd, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, nullptr);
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
            return window_ && IsWindowVisible(window_);
        }, 60000);
        if (!shown)
            Fatal("the window did not appear");
        Check(true, "the window \"" + Utf8(title) + "\" is shown");
    }

    HWND Window() const { return window_; }
    DWORD Pid() const { return info_.dwProcessId; }

    // The control of the form with this name, found where it is on screen.
    HWND At(std::u16string_view name) const {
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
        POINT centre{Scale(topLeft.x) + Scale(size.cx) / 2, Scale(topLeft.y) + Scale(size.cy) / 2};
        ClientToScreen(window_, &centre);
        HWND hwnd = WindowFromPoint(centre);
        wchar_t className[64] = {};
        GetClassNameW(GetParent(hwnd), className, 64);
        if (lstrcmpiW(className, WC_COMBOBOXW) == 0)
            hwnd = GetParent(hwnd);
        return hwnd;
    }

    HWND Tabs() const { return FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr); }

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

    // Clicks the tab of page `index` with the mouse.
    void PickPage(int index) const {
        HWND tabs = Tabs();
        RemoteBuffer remote(Pid(), sizeof(RECT));
        SendMessageW(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.At(0)));
        RECT rect{};
        remote.Read(0, &rect, sizeof rect);
        const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
        PostMessageW(tabs, WM_LBUTTONUP, 0, point);
        const bool picked = WaitFor([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index; }, 5000);
        Check(picked, "page " + std::to_string(index + 1) + " picked by a click on its tab");
        Sleep(200);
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

    // Types text into a box as the keyboard would: one character message per
    // UTF-16 unit, into the box with the focus.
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

    // The open message box of the program, or null.
    HWND MessageBox() const {
        HWND box = nullptr;
        while ((box = FindWindowExW(nullptr, box, L"#32770", L"信息：")) != nullptr) {
            DWORD pid = 0;
            GetWindowThreadProcessId(box, &pid);
            if (pid == Pid() && IsWindowVisible(box))
                return box;
        }
        return nullptr;
    }

    // Waits for a message box, checks it and presses its one button.
    void AnswerMessageBox(const std::wstring& expected) const {
        HWND box = nullptr;
        if (!WaitFor([&] { return (box = MessageBox()) != nullptr; }, 20000)) {
            Check(false, "a message box \"" + Utf8(expected) + "\" opens");
            return;
        }
        Sleep(100);
        Check(TextOf(GetDlgItem(box, 0xFFFF)) == expected, "the message box says \"" + Utf8(expected) + "\"");
        int buttons = 0;
        HWND ok = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            wchar_t className[32] = {};
            GetClassNameW(child, className, 32);
            if (lstrcmpiW(className, L"Button") == 0 && IsWindowVisible(child)) {
                ++buttons;
                ok = child;
            }
        }
        Check(buttons == 1 && TextOf(ok) == L"确定", "one button, \"确定\"");
        Check(!IsWindowEnabled(window_), "the main window takes no input while the box is open");
        Check(GetWindow(box, GW_OWNER) == nullptr, "the box has no owner window");
        PostMessageW(ok, BM_CLICK, 0, 0);
        Check(WaitFor([&] { return !IsWindow(box); }, 10000), "the box closes when its button is pressed");
        WaitFor([&] { return IsWindowEnabled(window_) != FALSE; }, 5000);
    }

    // Waits for the process to end; returns its exit code.
    DWORD Finish() {
        if (WaitForSingleObject(info_.hProcess, 30000) != WAIT_OBJECT_0) {
            TerminateProcess(info_.hProcess, 99);
            Fatal("the program did not end");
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
    const bool filled = WaitFor([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 100; }, 30000);
    Check(filled, "the list fills with 100 rows");
    std::printf("   the list filled %lld ms after the window was shown\n", static_cast<long long>(NowMs() - shownAt));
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
    Check(WaitFor([&] { return TextOf(keyword) == L"手机 SEO"; }, 5000), "the typed keyword is in the box");
    SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"48"));
    PostMessageW(start, BM_CLICK, 0, 0);
    program.AnswerMessageBox(L"已开始优化");
    Check(WaitFor([&] { return TextOf(count) == L"49"; }, 5000), "a tick a second later: 49");
    program.AnswerMessageBox(L"每天只能优化50次，请明天再试");
    Check(TextOf(count) == L"50" && TextOf(program.At(u"编辑框6")) == L"2", "row 1 stops at 50, row 2 at 2");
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
    SendMessageW(window, WM_CLOSE, 0, 0);
    Check(program.Finish() == 0, "closed with its close box: exit code 0");
}

void ScenarioTour(const std::wstring& directory) {
    Program program;
    program.Start();
    for (int page = 0; page < 4; ++page) {
        program.PickPage(page);
        if (page == 1)
            WaitFor([&] { return SendMessageW(program.At(u"超级列表框1"), LVM_GETITEMCOUNT, 0, 0) == 100; }, 30000);
        Sleep(500);
        const std::wstring base = directory + L"\\page" + std::to_wstring(page + 1);
        HANDLE ready = CreateFileW((base + L".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(ready);
        Check(WaitFor([&] { return GetFileAttributesW((base + L".done").c_str()) != INVALID_FILE_ATTRIBUTES; }, 60000),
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
    else if (scenario == L"tour" && argc > 2)
        ScenarioTour(argv[2]);
    else
        Fatal("unknown scenario");
    std::printf("%d failed\n", g_failures);
    return g_failures == 0 ? 0 : 1;
}
