// The window's keyboard: what the keys do, as the window's key map says
// (ui/window_rules.h), and where the focus goes: onto a page's first control
// when a page is turned to, back where it was when the window gets the
// keyboard again, and never onto a control of a page not on screen. The
// window hands it its key messages and tells it when it has the keyboard
// back; it follows every move of the focus itself.
#pragma once

#include <windows.h>

#include "ui/window_rules.h"
#include "ui/win32/control_registry.h"

namespace ui::win32 {

class Keyboard {
public:
    // The keyboard of the window whose controls `controls` holds.
    explicit Keyboard(ControlRegistry& controls) : controls_(controls) {}
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // From now on the keyboard of `window`, and every move of the focus on
    // this thread passes here first. Called once the controls exist: under
    // Wine each event a hook sees costs a round trip to the server, and
    // every control created is one.
    void FollowFocus(HWND window);

    // Handles a key going down in the window, as the key map says. Returns
    // true when the key was handled and must not be dispatched.
    bool OnKey(MSG& message);

    // Shows page `index` alone and puts the focus on its first control.
    void ShowPage(int index);

    // The window has the keyboard again: the focus returns where it was, at
    // first to the first control of the focus order.
    void RestoreFocus();

    // Gives the keyboard back after a window of this thread that took it (a
    // message box) has gone: `active` becomes the active window again and
    // `focus`, a window inside it, the focus. Nothing happens when `active`
    // is gone, hidden or disabled, so a box that opened while another
    // program had the keyboard leaves it there.
    static void ReturnKeyboard(HWND active, HWND focus);

private:
    static LRESULT CALLBACK FocusHook(int code, WPARAM wParam, LPARAM lParam);
    // Whether `gaining` may take the focus; remembers it when it may.
    bool AllowFocus(HWND gaining);
    [[nodiscard]] KeyContext FocusContext() const;
    void TurnPage(const PageTurn& turn);

    HWND window_ = nullptr;
    ControlRegistry& controls_;
    // The control of the window that took the focus last, whatever moved it
    // there: the focus returns to it when the window gets the keyboard back.
    HWND lastFocus_ = nullptr;
    HHOOK focusHook_ = nullptr;
};

}  // namespace ui::win32
