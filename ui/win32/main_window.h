// The program's one window on Windows, built from its form description with
// the native controls: a tab control whose pages are child windows, and the
// form's controls on those pages. The window's data lives in the window
// (GWLP_USERDATA); the one handle is what the control services look up.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/form.h"
#include "ui/window_rules.h"
#include "ui/win32/controls.h"
#include "ui/win32/form_timer.h"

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

    [[nodiscard]] HWND Hwnd() const { return window_; }
    // The native control of the form with this name (a page: u"选择夹1.2"),
    // or null for a timer or a name the form does not hold.
    [[nodiscard]] HWND Control(std::u16string_view name) const;
    [[nodiscard]] bool Has(std::u16string_view name, Kind kind) const;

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

    // Timers.
    void SetTimerPeriod(std::u16string_view timer, int32_t period);
    [[nodiscard]] int32_t TimerPeriod(std::u16string_view timer) const;
    [[nodiscard]] int64_t TimerLastTickNs(std::u16string_view timer) const;

    // Draws `control` again only once the loop runs: a routine's run of
    // changes (a hundred rows, five hundred cells) is drawn once, not change
    // by change. Its contents change at once all the same.
    void HoldRedraw(HWND control);

    // Texts, byte for byte: what was written is read back exactly as long as
    // the control still shows it; what the user typed is converted.
    [[nodiscard]] std::string Text(std::u16string_view control) const;
    void SetText(std::u16string_view control, std::string_view text);
    void AppendText(std::u16string_view control, std::string_view text);

    // The pixels of `length` at 96 dots per inch on this screen.
    [[nodiscard]] int Scale(int length) const;
    [[nodiscard]] int Dpi() const { return dpi_; }

    // The system's monotonic clock in nanoseconds.
    [[nodiscard]] static int64_t NowNs() { return FormTimer::NowNs(); }

    // Gives the keyboard back after a window of this thread that took it (a
    // message box) has gone: `active` becomes the active window again and
    // `focus`, a window inside it, the focus. Nothing happens when `active`
    // is gone, hidden or disabled, so a box that opened while another
    // program had the keyboard leaves it there.
    static void ReturnKeyboard(HWND active, HWND focus);

    // The window's handling of one message of the loop: a key as the
    // window's key map says (ui/window_rules.h), everything else through the
    // dialog manager. Returns true when the message was handled and must not
    // be dispatched.
    static bool PreTranslate(MSG& message);
    // One message of the loop, as the program's loop handles it: the window's
    // pre-translation, then the system's translation and dispatch.
    static void Deliver(MSG& message);
    // Every message waiting for the thread, and those they bring on, until
    // none is left; a quit message is dropped. For loops other than the
    // program's own (the tests').
    static void DeliverWaiting();

private:
    // A control of the form as the window holds it. Timers have no window;
    // each page of the tab control is an entry of its own, named as the form
    // names pages, with the tab control's form.
    struct Entry {
        const FormControl* form = nullptr;
        HWND hwnd = nullptr;
        int page = -1;  // the tab page that holds it, or -1
        std::unique_ptr<NativeControl> control;  // null for a page or a timer
        FormTimer* timer = nullptr;  // for a timer only; the window's timers own it
    };

    MainWindow() = default;
    ~MainWindow();
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    bool Create(HINSTANCE instance);
    // The form's controls in the order they are created: each new control
    // goes below its siblings, so this is their z-order.
    static std::vector<size_t> CreationOrder(std::span<const FormControl> form);
    void NameForAssistiveTechnology();
    void ShowPage(int index);
    void TurnPage(int step, bool wrap);
    void FocusFirstControlOnPage(int index);

    Entry* Find(std::u16string_view name);
    const Entry* Find(std::u16string_view name) const;
    // The control of one of `kinds` named `name`, as its class; a name the
    // form does not hold for those kinds is a programming error.
    template <class T>
    T& Require(std::u16string_view name, std::initializer_list<Kind> kinds, const char* what) const;
    FormTimer& RequireTimer(std::u16string_view name) const;
    [[nodiscard]] KeyContext FocusContext() const;
    bool OnKey(MSG& message);

    static LRESULT CALLBACK FocusHook(int code, WPARAM wParam, LPARAM lParam);
    void RestoreFocus();
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnCommand(HWND control, int code);

    HWND window_ = nullptr;
    PageTabs* tabs_ = nullptr;
    std::vector<HWND> pages_;
    FormTimers timers_;
    HFONT font_ = nullptr;
    int dpi_ = 96;
    // The control of the window that took the focus last, whatever moved it
    // there: the focus returns to it when the window gets the keyboard back.
    HWND lastFocus_ = nullptr;
    HHOOK focusHook_ = nullptr;
    std::vector<HWND> redrawHeld_;
    std::vector<Entry> entries_;
    std::unordered_map<std::u16string, size_t> byName_;
};

}  // namespace ui::win32
