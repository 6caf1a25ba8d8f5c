// The program's one window on Windows, built from its form description with
// the native controls: a tab control whose pages are child windows, and the
// form's controls on those pages. The window is a few rooms: its class, scale
// and font (window_class.*), its controls by name (ControlRegistry), its
// keyboard and focus (Keyboard), and here the window procedure and the
// loop's pre-translation. The window's data lives in the window
// (GWLP_USERDATA), from the first message of its creation on.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

#include "ui/win32/control_registry.h"
#include "ui/win32/form_timer.h"
#include "ui/win32/keyboard.h"

namespace ui::win32 {

class MainWindow {
public:
    using Routine = std::function<void()>;

    // Builds the window and every control of the form, hidden. Returns null
    // when the window cannot be created. No control event reaches a routine
    // until routines are bound with OnClick and OnTick.
    static MainWindow* Build(HINSTANCE instance);

    // The window the control services act on: the one alive, or null.
    [[nodiscard]] static MainWindow* Instance();
    // The main window that `hwnd` is or lies in, or null.
    [[nodiscard]] static MainWindow* Of(HWND hwnd);

    [[nodiscard]] HWND Hwnd() const { return window_; }
    [[nodiscard]] ControlRegistry& Controls() { return controls_; }
    [[nodiscard]] const ControlRegistry& Controls() const { return controls_; }
    [[nodiscard]] Keyboard& Keys() { return keyboard_; }
    // The native control of the form with this name (a page: u"选择夹1.2"),
    // or null for a timer or a name the form does not hold.
    [[nodiscard]] HWND Control(std::u16string_view name) const { return controls_.Hwnd(name); }

    // The routine run when a button is clicked, or a timer ticks.
    void OnClick(std::u16string_view button, Routine routine);
    void OnTick(std::u16string_view timer, Routine routine);
    // The routine bound to a button or a timer, or an empty one.
    [[nodiscard]] Routine BoundRoutine(std::u16string_view control) const;

    // Places the outer frame centred on the screen and shows the window.
    void Show();
    // Picks page `index` (0-based) as a click on its tab does.
    void SelectPage(int index);
    [[nodiscard]] int CurrentPage() const;
    // Destroys the window (as its close box does); `this` is gone afterwards.
    void Close();

    [[nodiscard]] int32_t TimerPeriod(std::u16string_view timer) const;
    [[nodiscard]] int64_t TimerLastTickNs(std::u16string_view timer) const;

    // The pixels of `length` at 96 dots per inch on this screen.
    [[nodiscard]] int Scale(int length) const { return MulDiv(length, dpi_, 96); }

    // The system's monotonic clock in nanoseconds.
    [[nodiscard]] static int64_t NowNs() { return FormTimer::NowNs(); }

    // The window's handling of one message of the loop: a key as the
    // window's keyboard says, everything else through the dialog manager.
    // Returns true when the message was handled and must not be dispatched.
    static bool PreTranslate(MSG& message);
    // One message of the loop, as the program's loop handles it: the window's
    // pre-translation, then the system's translation and dispatch.
    static void Deliver(MSG& message);
    // Every message waiting for the thread, and those they bring on, until
    // none is left; a quit message is dropped. For loops other than the
    // program's own (the tests').
    static void DeliverWaiting();

private:
    MainWindow() = default;
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool CreateFrame(HINSTANCE instance);
    bool CreateControls(HINSTANCE instance);
    void NameForAssistiveTechnology();

    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    // Whether the window's handle owns this object (its last message deletes
    // it), and whether every control exists: until then the messages of the
    // controls being made are dropped.
    bool ownedByHandle_ = false;
    bool built_ = false;
    HFONT font_ = nullptr;
    int dpi_ = 96;
    ControlRegistry controls_;
    Keyboard keyboard_{controls_};
};

}  // namespace ui::win32
