/*
 * Drives a program in a process of its own for end-to-end tests: starts it, finds its main window,
 * gives it input and reads its state from outside. Start comes first, since it fills the process,
 * window and error file members that the later steps work on; Finish ends a good run, while
 * Abandon reports on and ends a failed one, and both finish in Close. Because the program runs at
 * its own pace, checks poll through WaitFor, which watches the shared g_program to stop early when
 * the program ends. Input goes either as messages posted to one window or through SendInput, which
 * reaches whatever holds the system's foreground.
 */
#include "e2e/win32/program.h"

#include <cstdio>

#include "ui/win32/control_ids.h"

namespace e2e {

namespace {

// Stays at 96, where Scale returns lengths unchanged, until ReadDpi is called.
int g_dpi = 96;
// The program started and not yet finished with: a wait fails the test when
// it ends meanwhile.
Program* g_program = nullptr;

// The LPARAM carries the caller's vector through the enumeration; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK AddWindow(HWND hwnd, LPARAM windows) {
    reinterpret_cast<std::vector<HWND>*>(windows)->push_back(hwnd);
    return TRUE;
}

// The caller sets pid before the enumeration, and AddProcessWindow fills windows.
struct ProcessWindows {
    DWORD pid;
    std::vector<HWND> windows;
};

// EnumWindows goes over the top-level windows of all processes, so those of others, and hidden
// ones, are dropped here.
BOOL CALLBACK AddProcessWindow(HWND hwnd, LPARAM found) {
    auto* windows = reinterpret_cast<ProcessWindows*>(found);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid == windows->pid && IsWindowVisible(hwnd))
        windows->windows.push_back(hwnd);
    return TRUE;
}

// An exit code for a report: an exception's code in hex.
std::string DescribeExitCode(DWORD code) {
    // Codes from 0xC0000000 up are NTSTATUS errors: 0xC0000005, an access violation, reads
    // "exception 0xC0000005", while 3 reads "exit code 3".
    if (code < 0xC0000000)
        return "exit code " + std::to_string(code);
    char text[48];
    std::snprintf(text, sizeof text, "exception 0x%08lX", static_cast<unsigned long>(code));
    return text;
}

// FAIL() returns from the function it stands in without a value, so it needs a void function and
// cannot be written in WaitFor, which returns bool.
void FailBecauseEnded(const std::string& what) {
    FAIL() << "the program ended while the test waited for " << what;
}

}  // namespace

// Place and Scale use the value read here, so this is called before them.
void ReadDpi() {
    HDC screen = GetDC(nullptr);
    g_dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

int Dpi() {
    return g_dpi;
}

// MulDiv rounds to the nearest and multiplies in 64 bits: at 120 dpi a length of 15 is 18.75 and
// gives 19.
int Scale(int length) {
    return MulDiv(length, g_dpi, 96);
}

// Counts from the system's start, so a change of the clock does not move a deadline.
int64_t NowMs() {
    return static_cast<int64_t>(GetTickCount64());
}

// Asks `done` about every 10 ms, and at least once even with a timeout of 0, so `done` must bear
// being called repeatedly. A timeout only prints a line and returns false: the caller has to turn
// that into a test failure. An ended program is recorded as a failure here as well.
bool WaitFor(const std::function<bool()>& done, const std::string& what, int timeoutMs) {
    const int64_t deadline = NowMs() + timeoutMs;
    while (!done()) {
        if (g_program && g_program->Ended()) {
            // The end may have come while `done` was asked, and be what it
            // waits for (the program to end at Esc): it is asked once more.
            if (done())
                return true;
            FailBecauseEnded(what);
            return false;
        }
        // The time is looked at only after `done` has said no, so a condition met late but before
        // this check still counts.
        if (NowMs() > deadline) {
            std::printf("   timed out after %d s waiting for %s\n", timeoutMs / 1000, what.c_str());
            std::fflush(stdout);
            return false;
        }
        // Meanwhile this thread's messages are handled: the accessibility
        // events a screen reader listens to come to it as messages.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        // The wait wakes only for messages that are new since the queue was last looked at, so the
        // queue is emptied before waiting again.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    return true;
}

// ---------------------------------------------------------------- RemoteBuffer

RemoteBuffer::RemoteBuffer(DWORD pid, size_t size) {
    // The ASSERT macros return from their function, which a constructor does not allow, so the
    // work is done in Make.
    Make(pid, size);
}

void RemoteBuffer::Make(DWORD pid, size_t size) {
    // Allocating and freeing need the VM_OPERATION right, Read needs VM_READ, and Write needs
    // VM_WRITE together with VM_OPERATION.
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
    ASSERT_NE(process_, nullptr) << "cannot open the program's process";
    // The address means something only inside the other process: it may be passed in a message to
    // its windows, but here it is reached through Read and Write alone.
    address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(address_, nullptr) << "cannot allocate memory in the program's process";
}

// Either member may be null when Make stopped halfway. The memory goes first, as freeing it needs
// the process handle; MEM_RELEASE demands a size of 0 and frees the whole block.
RemoteBuffer::~RemoteBuffer() {
    if (address_)
        VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_)
        CloseHandle(process_);
}

void RemoteBuffer::Write(size_t offset, const void* data, size_t size) const {
    if (address_)
        WriteProcessMemory(process_, At(offset), data, size, nullptr);
}

// Without a buffer `data` is left as it was, so a caller sets it to a known value first, as
// TabRect does.
void RemoteBuffer::Read(size_t offset, void* data, size_t size) const {
    if (address_)
        ReadProcessMemory(process_, At(offset), data, size, nullptr);
}

// ---------------------------------------------------------------- ScreenCapture

ScreenCapture::ScreenCapture(RECT rect) : width_(rect.right - rect.left), height_(rect.bottom - rect.top) {
    // The pixels come from the screen, not from a window, so anything lying over the rectangle is
    // captured too.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width_;
    // A negative height stores the top row first, so the pixel at x, y is element y * width_ + x.
    info.bmiHeader.biHeight = -height_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width_, height_, screen, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    const auto* pixels = static_cast<const uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so the image is one run of width times height values.
    // It is copied because the bits go away with the bitmap.
    pixels_.assign(pixels, pixels + static_cast<size_t>(width_) * static_cast<size_t>(height_));
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

// A captured pixel holds red, green and blue from high to low, so 0x00FF8000 gives "#FF8000". Six
// digits are the least printed: a value with its top byte set gives more.
std::string Hex(uint32_t colour) {
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", colour);
    return text;
}

// ---------------------------------------------------------------- Program: start and end

Program::~Program() {
    // A process handle still held means that neither Finish nor Abandon came to Close. After a
    // failed test that is to be expected, so a further failure is added only when the test has
    // none yet.
    if (info_.hProcess) {
        const bool ended = Ended();
        if (!::testing::Test::HasFailure())
            ADD_FAILURE() << "the test did not finish with the program: it " << (ended ? "ended by itself" : "still runs");
        Abandon(ended ? "the test stopped using it" : "the test stopped using it, and it is ended");
    }
    Close();
}

void Program::Start() {
    // The program beside the test program, or the one QORVANE_PROGRAM names
    // (an installed copy).
    wchar_t path[MAX_PATH];
    std::wstring exe;
    if (GetEnvironmentVariableW(L"QORVANE_PROGRAM", path, MAX_PATH) > 0) {
        exe = path;
    } else {
        GetModuleFileNameW(nullptr, path, MAX_PATH);
        exe = path;
        // The part up to and including the last slash is kept, so only the file name is replaced.
        exe = exe.substr(0, exe.find_last_of(L"\\/") + 1) + L"qorvane-seo.exe";
    }

    HANDLE errors = INVALID_HANDLE_VALUE;
    MakeErrorFile(errors);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = errors;
    // The quotes keep a path with spaces in one argument. CreateProcessW may write into the
    // command line, so it gets a string of its own.
    std::wstring commandLine = L"\"" + exe + L"\"";
    const BOOL started =
        CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info_);
    // The program has inherited its own handle to the file, so this one is no longer needed.
    CloseHandle(errors);
    ASSERT_TRUE(started) << "cannot start " << Utf8(exe);
    // From here on WaitFor watches this program, the wait for its window included.
    g_program = this;

    const std::wstring title = Wide(ui::kWindowTitle);
    // An early end also satisfies the condition, so that the assertion below reports it with the
    // window's title. For that reason `shown` alone does not prove there is a window, and the
    // assertion looks at the window again.
    const bool shown = WaitFor([&] {
        window_ = FindWindowW(nullptr, title.c_str());
        return (window_ && IsWindowVisible(window_)) || Ended();
    }, "the program's window \"" + Utf8(title) + "\" to be shown", kColdStartMs);
    ASSERT_TRUE(shown && window_ && IsWindowVisible(window_))
        << "the window \"" << Utf8(title) << "\" did not appear" << (shown ? ": the program ended" : "");
}

void Program::MakeErrorFile(HANDLE& errors) {
    // Its error output goes to a file of its own, inherited as its standard
    // error handle.
    wchar_t directory[MAX_PATH];
    wchar_t file[MAX_PATH];
    // With 0 as its number GetTempFileNameW picks an unused name and creates the file, which is
    // then opened anew with a handle that can be inherited.
    ASSERT_TRUE(GetTempPathW(MAX_PATH, directory) && GetTempFileNameW(directory, L"qse", 0, file))
        << "cannot make a file for the program's error output";
    errorFile_ = file;
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // Sharing for reading lets Report read the file while the program still has it open for
    // writing.
    errors = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherited,
                         CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(errors, INVALID_HANDLE_VALUE) << "cannot open " << Utf8(errorFile_) << " for the program's error output";
}

// A timeout of 0 asks without waiting. The process object is asked rather than the exit code,
// because a program may itself exit with the value of STILL_ACTIVE, 259. False as well when no
// process is held.
bool Program::Ended() const {
    return info_.hProcess && WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0;
}

// WM_NULL has no effect, but a reply comes only when the window's thread takes messages, so it
// shows that the thread is not stuck. Also used as a round trip to let the program catch up.
bool Program::Answers() const {
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(window_, WM_NULL, 0, 0, SMTO_NORMAL, kWaitMs, &result) != 0;
}

// Prints only and adds no test failure. It needs the process handle and the error file, so it must
// run before Close.
void Program::Report(const std::string& what) const {
    std::string how = "still runs";
    if (Ended()) {
        DWORD code = 0;
        GetExitCodeProcess(info_.hProcess, &code);
        how = "ended with " + DescribeExitCode(code);
    }
    std::printf("   %s: the program %s\n", what.c_str(), how.c_str());
    // Asked afresh, since the program may have ended since the line above was made.
    if (!Ended()) {
        ProcessWindows open{Pid(), {}};
        EnumWindows(&AddProcessWindow, reinterpret_cast<LPARAM>(&open));
        for (HWND hwnd : open.windows) {
            std::string text = probe::Describe(hwnd);
            if (probe::IsClass(hwnd, L"#32770"))
                text += " saying \"" + Utf8(probe::MessageBoxText(hwnd)) + "\"";
            std::printf("   its window: %s\n", text.c_str());
        }
    }
    std::printf("--- the program's error output:\n");
    std::string output;
    HANDLE file = CreateFileW(errorFile_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        char chunk[4096];
        DWORD got = 0;
        while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0)
            output.append(chunk, got);
        CloseHandle(file);
    }
    // A line break is added unless the output already ends in one, so the closing dashes start
    // their own line.
    std::printf("%s%s---\n", output.empty() ? "(nothing)" : output.c_str(),
                output.empty() || output.back() != '\n' ? "\n" : "");
    std::fflush(stdout);
}

void Program::Abandon(const std::string& why) {
    if (!info_.hProcess)
        return;
    // Reported before the process is ended, while its windows can still be listed.
    Report(why);
    if (!Ended()) {
        TerminateProcess(info_.hProcess, 99);
        // TerminateProcess returns before the process is gone; the wait lets its handles close
        // before Close deletes the error file.
        WaitForSingleObject(info_.hProcess, kWaitMs);
    }
    Close();
}

// The assertion leaves only this function, so Finish has to ask Ended again before going on.
void Program::AwaitEnd() const {
    ASSERT_EQ(WaitForSingleObject(info_.hProcess, kWaitMs), WAIT_OBJECT_0)
        << "the program did not end within " << kWaitMs / 1000 << " s";
}

DWORD Program::Finish() {
    AwaitEnd();
    if (!Ended())
        return STILL_ACTIVE;  // the test has failed; the destructor ends the program
    DWORD code = 0;
    GetExitCodeProcess(info_.hProcess, &code);
    // A code other than 0 is printed but fails nothing here: the caller checks the returned code.
    // The report precedes Close, which deletes the error output.
    if (code != 0)
        Report("the program ended otherwise than with exit code 0");
    Close();
    return code;
}

// May be called repeatedly, as by Finish and then the destructor: what is released is also
// cleared. The error file is removed even when no process was started.
void Program::Close() {
    // Another Program may have been started since, and its watch must stay.
    if (g_program == this)
        g_program = nullptr;
    if (info_.hProcess) {
        CloseHandle(info_.hProcess);
        CloseHandle(info_.hThread);
        info_ = PROCESS_INFORMATION{};
    }
    if (!errorFile_.empty()) {
        DeleteFileW(errorFile_.c_str());
        errorFile_.clear();
    }
}

// ---------------------------------------------------------------- Program: the window's parts

RECT Program::Place(std::u16string_view name) const {
    return probe::ScreenPlace(window_, name, g_dpi);
}

HWND Program::At(std::u16string_view name) const {
    const RECT rect = Place(name);
    // Takes the window on top at the middle of the place: 100 to 180 across gives 140. In a combo
    // box with an edit field that is the inner edit control, so its parent is returned instead.
    HWND hwnd = WindowFromPoint(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    if (probe::IsClass(GetParent(hwnd), WC_COMBOBOXW))
        hwnd = GetParent(hwnd);
    return hwnd;
}

// Hidden pages are included, and they come in Z order, which need not be the order of the tabs.
std::vector<HWND> Program::PageWindows() const {
    std::vector<HWND> pages;
    for (HWND child = GetWindow(Tabs(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        pages.push_back(child);
    return pages;
}

std::vector<std::wstring> Program::TabTitles() const {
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

// The control writes the rectangle through the pointer it is given, so the pointer has to be valid
// in its own process. The result is in the tab control's client coordinates, and stays all zero if
// it cannot be read.
RECT Program::TabRect(int index) const {
    RemoteBuffer remote(Pid(), sizeof(RECT));
    SendMessageW(Tabs(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.At(0)));
    RECT rect{};
    remote.Read(0, &rect, sizeof rect);
    return rect;
}

// Clicks the middle of the tab with posted messages, whose effect comes later, hence the waits.
// The index counts from 0 and the page in the messages from 1.
void Program::PickPage(int index) const {
    HWND tabs = Tabs();
    const RECT rect = TabRect(index);
    const LPARAM point = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    PostMessageW(tabs, WM_LBUTTONDOWN, MK_LBUTTON, point);
    PostMessageW(tabs, WM_LBUTTONUP, 0, point);
    const std::string page = "page " + std::to_string(index + 1);
    const bool picked = WaitFor([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == index; }, page + " to be picked");
    EXPECT_TRUE(picked) << page << " picked by a click on its tab";
    // Only the first two pages have a control to look for; any other is checked by the selected
    // index alone.
    const char16_t* first = index == 0 ? u"编辑框1" : index == 1 ? u"超级列表框1" : nullptr;
    if (first) {
        EXPECT_TRUE(WaitFor([&] { HWND c = At(first); return c && IsWindowVisible(c); }, "the controls of " + page + " to show"))
            << page << " shows its controls";
    }
}

// The row travels in the message's WPARAM and the column in iSubItem, both counted from 0.
std::wstring Program::Cell(HWND list, int row, int column) const {
    LVITEMW item{};
    item.iSubItem = column;
    return ItemText(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), item);
}

// ---------------------------------------------------------------- Program: input

void Program::Type(HWND box, const std::wstring& text) const {
    // The click comes first to give the box the focus; posted messages keep their order, so it is
    // handled before the characters. They go to the box itself, whatever window is in the
    // foreground.
    PostMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    PostMessageW(box, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
    for (wchar_t c : text)
        PostMessageW(box, WM_CHAR, c, 1);
}

void Program::PressKey(HWND target, WPARAM key) const {
    PostMessageW(target, WM_KEYDOWN, key, 1);
    // The bits of the LPARAM say: repeat count 1, key down before (bit 30), key now released (bit
    // 31).
    PostMessageW(target, WM_KEYUP, key, 0xC0000001);
}

// Unlike PressKey this goes through the system's input, to the window with the keyboard, so the
// program must be in the foreground. Both events go in one call so that no other input comes
// between them.
void Program::Key(WORD key) {
    INPUT input[2]{};
    input[0].type = INPUT_KEYBOARD;
    input[0].ki.wVk = key;
    input[1] = input[0];
    input[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, input, sizeof(INPUT));
}

void Program::KeyText(const std::wstring& text) {
    for (wchar_t c : text) {
        INPUT input[2]{};
        input[0].type = INPUT_KEYBOARD;
        // With KEYEVENTF_UNICODE the scan code field carries a UTF-16 unit and the virtual key
        // stays 0, so the text does not depend on the keyboard layout.
        input[0].ki.wScan = c;
        input[0].ki.dwFlags = KEYEVENTF_UNICODE;
        input[1] = input[0];
        input[1].ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
        SendInput(2, input, sizeof(INPUT));
    }
}

// Keys go down in the order given and up in reverse, so modifiers are listed first: Ctrl, Home
// gives Ctrl down, Home down, Home up, Ctrl up.
void Program::Chord(const std::vector<WORD>& keys) {
    std::vector<INPUT> input;
    for (WORD key : keys)
        input.push_back(KeyInput(key, 0));
    for (auto key = keys.rbegin(); key != keys.rend(); ++key)
        input.push_back(KeyInput(*key, KEYEVENTF_KEYUP));
    SendInput(static_cast<UINT>(input.size()), input.data(), sizeof(INPUT));
}

INPUT Program::KeyInput(WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    // The keys of the block above the arrows (Insert, Delete, Home, End, Page
    // Up, Page Down) and the arrows of their own block are extended keys.
    const bool extended = key == VK_PRIOR || key == VK_NEXT || key == VK_LEFT || key == VK_RIGHT || key == VK_UP
                          || key == VK_DOWN || key == VK_HOME || key == VK_END || key == VK_INSERT || key == VK_DELETE;
    // The flag belongs on the press and the release alike; without it these keys pass for those of
    // the numeric pad.
    input.ki.dwFlags = flags | (extended ? KEYEVENTF_EXTENDEDKEY : 0);
    return input;
}

// A real click at the window's middle on the screen: it lands on whatever window is on top there.
void Program::Click(HWND hwnd) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    ClickAt(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

void Program::ClickAt(POINT point) {
    // The button events carry no position and act where the cursor is, so it is moved first.
    SetCursorPos(point.x, point.y);
    INPUT input[2]{};
    input[0].type = INPUT_MOUSE;
    input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    input[1].type = INPUT_MOUSE;
    input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, input, sizeof(INPUT));
}

// ---------------------------------------------------------------- Program: focus

GUITHREADINFO Program::Input() const {
    // The focus belongs to a thread, and GetFocus would tell only of the test's own, so the thread
    // of the main window is asked. The structure's size must be set or the call fails; the handles
    // then stay null.
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(GetWindowThreadProcessId(window_, nullptr), &info);
    return info;
}

std::string Program::Describe(HWND hwnd) const {
    if (!hwnd)
        return "nothing";
    if (hwnd == window_)
        return "the main window";
    if (const ui::FormControl* control = ui::win32::FormControlIn(window_, hwnd))
        return Utf8(control->name);
    return probe::Describe(hwnd);
}

std::string Program::DescribeInput() const {
    const GUITHREADINFO input = Input();
    return "active: " + Describe(input.hwndActive) + ", focus: " + Describe(input.hwndFocus)
           + ", foreground: " + Describe(GetForegroundWindow());
}

// The keyboard is back where a user's next key goes: the window active in
// the program, the focus on the control, and the window the system's
// foreground, which keys typed (and SendInput) reach. Under Wine the
// foreground follows the window manager's focus, which may settle after the
// program has made its window active again.
void Program::ExpectFocus(HWND active, HWND focus, const std::string& what) const {
    // Kept for the failure message, which shows whether the focus moved at all during the wait.
    const std::string before = DescribeInput();
    const bool came = WaitFor([&] {
        const GUITHREADINFO input = Input();
        // All three must hold in the same look, not one after another.
        return input.hwndActive == active && input.hwndFocus == focus && GetForegroundWindow() == active;
    }, what);
    EXPECT_TRUE(came) << what << " (at first " << before << "; in the end " << DescribeInput() << ")";
}

// ---------------------------------------------------------------- Program: message boxes

HWND Program::NextMessageBox(HWND after) const {
    // The class is shared by system dialogs of all programs, so the process is compared too. The
    // search goes on behind `after`; null starts it at the top.
    HWND box = after;
    while ((box = FindWindowExW(nullptr, box, L"#32770", nullptr)) != nullptr) {
        DWORD pid = 0;
        GetWindowThreadProcessId(box, &pid);
        if (pid == Pid())
            return box;
    }
    return nullptr;
}

// An empty text matches any visible box of the program.
HWND Program::MessageBox(const std::wstring& text) const {
    for (HWND box = NextMessageBox(); box; box = NextMessageBox(box)) {
        if (IsWindowVisible(box) && (text.empty() || probe::MessageBoxText(box) == text))
            return box;
    }
    return nullptr;
}

// Returns null only if the box did not open in time. A wrong caption, button or owner is recorded
// as a failure, but the box is still returned so that the caller can close it.
HWND Program::ExpectMessageBox(const std::wstring& expected) const {
    HWND box = nullptr;
    const bool opened = WaitFor([&] {
        // The box can be found before its button is labelled or it has become active, so each look
        // asks for all of these.
        box = MessageBox(expected);
        return box && TextOf(GetDlgItem(box, IDOK)) == L"确定" && Input().hwndActive == box;
    }, "a message box \"" + Utf8(expected) + "\" to open and take the keyboard");
    EXPECT_TRUE(opened) << "a message box \"" << Utf8(expected) << "\" opens ("
                        << (box ? "open, " + DescribeInput() : "none open") << ")";
    if (!opened)
        return nullptr;
    const ui::testing::SeenMessageBox seen = probe::ReadMessageBox(box, window_);
    const std::string which = "the box \"" + Utf8(expected) + "\"";
    EXPECT_EQ(Utf8(seen.caption), "信息：") << which << " is captioned 信息：";
    EXPECT_EQ(seen.buttonCount, 1) << which << " has one button, \"确定\"";
    EXPECT_EQ(Utf8(seen.buttonText), "确定") << which << " has one button, \"确定\"";
    EXPECT_FALSE(seen.icon) << which << " shows no icon";
    EXPECT_FALSE(seen.mainWindowTakesInput) << "the main window takes no input while " << which << " is open";
    EXPECT_FALSE(seen.owned) << which << " has no owner window";
    return box;
}

void Program::ExpectClosed(HWND box, const std::string& how) const {
    EXPECT_TRUE(WaitFor([&] { return !IsWindow(box); }, "the message box to close (" + how + ")"))
        << "the box closes (" << how << ")";
    // The round trip lets the program get on with what follows the box before the test continues;
    // the answer itself is not checked.
    Answers();
}

void Program::AnswerMessageBox(const std::wstring& expected) const {
    HWND box = ExpectMessageBox(expected);
    if (!box)
        return;
    // Posted, so that the test does not wait inside the call while the program handles the click.
    PostMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    ExpectClosed(box, "its button pressed");
}

// ---------------------------------------------------------------- Program: painting

bool Program::WaitUntilPainted() const {
    const bool painted = WaitFor([&] {
        // The list is made anew at each look, as windows may come and go. It takes in children at
        // every depth, and hidden ones are passed over below.
        std::vector<HWND> windows{window_};
        EnumChildWindows(window_, &AddWindow, reinterpret_cast<LPARAM>(&windows));
        for (HWND hwnd : windows) {
            if (IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE))
                return false;
        }
        return true;
    }, "the window to be painted");
    // A window's update region is emptied when its painting begins, not when it is done. Answers
    // gets its reply once the thread takes messages again, after a paint under way has finished.
    for (int trip = 0; trip < 2; ++trip)
        Answers();
    return painted;
}

}  // namespace e2e
