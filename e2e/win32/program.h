// The program under test, qorvane-seo.exe, driven from another process as a
// user drives it: started beside the test program, its window found by its
// title, its controls found where they are on screen, keys and clicks sent,
// texts, list rows and tab titles read from its process, message boxes
// answered, and its end awaited with its exit code. What it writes to its
// error output is kept, and printed whenever it ends otherwise than expected.
//
// The checks are GoogleTest's. A fatal failure (ASSERT_..., FAIL) ends the
// test where it is met, in a helper here too: main.cpp turns it into an
// exception that GoogleTest catches around the test. On the way out the
// Program prints the error output of a program that has ended or still
// runs, and ends it, so that no window of it is left to the next test.
//
// Every wait is for an event (a window, a box, the focus, a text, the
// process's end), polled with a generous bound that only guards against a
// hang; a wait that runs out says what it waited for and what it saw.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "ui/win32/testing/probe.h"

namespace e2e {

using probe::ClassOf;
using probe::TextOf;
using probe::Utf8;
using probe::Wide;

// The bound of every wait for an event is the tests' own (ui/testing/waits.h).
// The program's first start in a fresh prefix gets three times as long.
using ui::testing::kWaitMs;
constexpr int kColdStartMs = 3 * kWaitMs;

// The screen's dots per inch, read once at the start, and a length of the
// form (at 96 dots per inch) at that resolution.
void ReadDpi();
int Dpi();
int Scale(int length);

int64_t NowMs();

// Polls `done` until it holds; false when `timeoutMs` ran out first, after
// saying what was awaited. Meanwhile this thread's messages are handled. A
// program that ends meanwhile is a fatal failure of the test, reported with
// its error output.
bool WaitFor(const std::function<bool()>& done, const std::string& what, int timeoutMs = kWaitMs);

// Memory in the program's process, for the list and tab messages that pass
// structures by pointer.
class RemoteBuffer {
public:
    RemoteBuffer(DWORD pid, size_t size);
    ~RemoteBuffer();
    RemoteBuffer(const RemoteBuffer&) = delete;
    RemoteBuffer& operator=(const RemoteBuffer&) = delete;
    char* At(size_t offset) const { return static_cast<char*>(address_) + offset; }
    void Write(size_t offset, const void* data, size_t size) const;
    void Read(size_t offset, void* data, size_t size) const;

private:
    void Make(DWORD pid, size_t size);

    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

// The colours of a rectangle of the screen as the user sees it (0xRRGGBB),
// read back from the display.
class ScreenCapture {
public:
    explicit ScreenCapture(RECT rect);
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint32_t At(int x, int y) const {
        return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] & 0xFFFFFF;
    }

private:
    int width_;
    int height_;
    std::vector<uint32_t> pixels_;
};

// A colour for a report: #RRGGBB.
std::string Hex(uint32_t colour);

class Program {
public:
    Program() = default;
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // A program started and not finished with was left by a test that went
    // wrong: how it ended or that it still runs is printed with its error
    // output, and it is ended. A test that had not failed yet fails.
    ~Program();

    // Starts qorvane-seo.exe from beside the test program (or the copy that
    // the environment variable QORVANE_PROGRAM names), its error output kept
    // in a file, and waits for its window to be shown; a fatal failure when
    // it does not show.
    void Start();

    HWND Window() const { return window_; }
    DWORD Pid() const { return info_.dwProcessId; }

    // Where the form puts a control, on the screen.
    RECT Place(std::u16string_view name) const;
    // The control of the form with this name, found where it is on screen.
    HWND At(std::u16string_view name) const;

    HWND Tabs() const { return FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr); }
    // The page picked in the tab control, read from the other process.
    int CurrentPage() const { return static_cast<int>(SendMessageW(Tabs(), TCM_GETCURSEL, 0, 0)); }
    // The pages: the tab control's child windows.
    std::vector<HWND> PageWindows() const;
    std::vector<std::wstring> TabTitles() const;
    // The tab of page `index`, in the tab control's coordinates, read from
    // the other process.
    RECT TabRect(int index) const;
    // Clicks the tab of page `index` with the mouse, and waits until the
    // page's first control is on screen.
    void PickPage(int index) const;

    std::wstring Cell(HWND list, int row, int column) const;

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

    // ---- input posted to a control

    // Types text into a box with character messages: one per UTF-16 unit.
    void Type(HWND box, const std::wstring& text) const;
    void PressKey(HWND target, WPARAM key) const;

    // ---- input as the keyboard and the mouse give it: to the window with
    // the focus, and to the window under the pointer.

    static void Key(WORD key);
    static void KeyText(const std::wstring& text);
    // Keys held down together: pressed in this order, the last one then
    // released first, as a hand on the keyboard does.
    static void Chord(const std::vector<WORD>& keys);
    static INPUT KeyInput(WORD key, DWORD flags);
    // A left click in the middle of a window.
    static void Click(HWND hwnd);
    // A left click at a point of the screen.
    static void ClickAt(POINT point);

    // ---- the program's input state, as the system keeps it for its thread

    GUITHREADINFO Input() const;
    // What a window is, for a report: the form's name of the control it is
    // or lies in (ui/win32/control_ids.h), or its class and text.
    std::string Describe(HWND hwnd) const;
    std::string DescribeInput() const;
    // Waits until `active` is the program's active window and `focus` has
    // the keyboard focus; a failure of the test when it did not come.
    void ExpectFocus(HWND active, HWND focus, const std::string& what) const;
    void ExpectFocus(HWND focus, const std::string& what) const { ExpectFocus(window_, focus, what); }

    // ---- message boxes

    // The program's message boxes (dialogs of its process), shown or still
    // being made, one after the other: the first after `after` (from the
    // start when null), or null.
    HWND NextMessageBox(HWND after = nullptr) const;
    // The open message box of the program that shows `text` (any text when
    // empty), or null.
    HWND MessageBox(const std::wstring& text = {}) const;
    // Waits for the box that shows `expected` to open and to take the
    // keyboard, with its button renamed; then expects of it what the program
    // shows in every box (probe::ReadMessageBox): the caption "信息：", one
    // button "确定", no icon, no owner window, and the main window taking
    // no input. Null, with a failure, when it did not come.
    HWND ExpectMessageBox(const std::wstring& expected) const;
    // Waits until a box is gone and the program has finished handling its
    // close: a message sent to its thread is answered only from its loop.
    void ExpectClosed(HWND box, const std::string& how) const;
    // Waits for a message box, checks it and presses its one button.
    void AnswerMessageBox(const std::wstring& expected) const;

    // ---- painting

    // Waits until the program has painted everything: no window of it is
    // left with a part to paint, and its thread, gone idle since, has put
    // its paint on the screen.
    bool WaitUntilPainted() const;

    // ---- the end

    // Waits for the process to end; returns its exit code. An exit code
    // other than 0 comes with the program's error output; a program that
    // does not end is a fatal failure of the test.
    DWORD Finish();

    // Whether the process has ended.
    bool Ended() const;
    // Whether the program's thread answers a message sent to its window
    // within the longest wait: from its own loop, or a message box's. What
    // was sent or posted to it before has been handled by then.
    bool Answers() const;
    // Says how the program ended (or that it still runs), with what it wrote
    // to its error output and the windows it has open.
    void Report(const std::string& what) const;
    // Ends the program after a failure, with a report.
    void Abandon(const std::string& why);

private:
    void MakeErrorFile(HANDLE& errors);
    void AwaitEnd() const;
    void Close();

    PROCESS_INFORMATION info_{};
    HWND window_ = nullptr;
    std::wstring errorFile_;  // the program's error output
};

}  // namespace e2e
