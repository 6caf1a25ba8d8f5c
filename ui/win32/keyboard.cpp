#include "ui/win32/keyboard.h"

#include "ui/win32/accessibility.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/main_window.h"

namespace ui::win32 {

namespace {

// The window's meaning of a key from its virtual-key code.
Key KeyOf(WPARAM virtualKey) {
    switch (virtualKey) {
    case VK_ESCAPE: return Key::Escape;
    case VK_TAB: return Key::Tab;
    case VK_RETURN: return Key::Return;
    case VK_SPACE: return Key::Space;
    case VK_LEFT: return Key::Left;
    case VK_RIGHT: return Key::Right;
    case VK_UP: return Key::Up;
    case VK_DOWN: return Key::Down;
    case VK_PRIOR: return Key::PageUp;
    case VK_NEXT: return Key::PageDown;
    default: return Key::Other;
    }
}

// The modifier keys held as the key message was posted.
Modifiers HeldModifiers() {
    return (GetKeyState(VK_SHIFT) < 0 ? kShift : 0u) | (GetKeyState(VK_CONTROL) < 0 ? kCtrl : 0u)
           | (GetKeyState(VK_MENU) < 0 ? kAlt : 0u);
}

}  // namespace

Keyboard::~Keyboard() {
    if (focusHook_)
        UnhookWindowsHookEx(focusHook_);
}

// ---------------------------------------------------------------- the focus

void Keyboard::FollowFocus(HWND window) {
    window_ = window;
    // The window cannot ask where the focus was when it loses the keyboard:
    // minimising takes the focus away before it says so.
    if (!focusHook_)
        focusHook_ = SetWindowsHookExW(WH_CBT, FocusHook, nullptr, GetCurrentThreadId());
}

LRESULT CALLBACK Keyboard::FocusHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SETFOCUS) {
        HWND gaining = reinterpret_cast<HWND>(wParam);
        if (MainWindow* window = MainWindow::Of(gaining); window && !window->Keys().AllowFocus(gaining))
            return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

bool Keyboard::AllowFocus(HWND gaining) {
    if (!IsChild(window_, gaining))
        return true;
    // A control of a page not on screen never takes the focus: the list,
    // which selects the row the pointer rests on, asks for it a moment later,
    // when its page may have been left meanwhile.
    for (HWND page : controls_.Tabs().Pages()) {
        if (IsChild(page, gaining) && !(GetWindowLongW(page, GWL_STYLE) & WS_VISIBLE))
            return false;
    }
    lastFocus_ = gaining;
    return true;
}

// A control since hidden (its page left) leaves the focus with the window.
void Keyboard::RestoreFocus() {
    HWND target = lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)
                      ? lastFocus_
                      : nullptr;
    if (!target && !lastFocus_) {
        HWND first = controls_.Hwnd(FocusOrder().front());
        target = first && IsWindowVisible(first) ? first : nullptr;
    }
    if (target)
        SetFocus(target);
    else if (GetFocus() != window_)
        SetFocus(window_);
}

void Keyboard::ReturnKeyboard(HWND active, HWND focus) {
    if (!active || !IsWindow(active) || !IsWindowVisible(active) || !IsWindowEnabled(active))
        return;
    if (GetActiveWindow() != active || GetForegroundWindow() != active)
        SetForegroundWindow(active);
    if (GetActiveWindow() != active)
        SetActiveWindow(active);
    if (focus && GetFocus() != focus && IsWindow(focus) && (focus == active || IsChild(active, focus))
        && IsWindowVisible(focus) && IsWindowEnabled(focus))
        SetFocus(focus);
}

// ---------------------------------------------------------------- pages

void Keyboard::ShowPage(int index) {
    PageTabs& tabs = controls_.Tabs();
    tabs.ShowOnly(index);
    if (HWND first = controls_.Hwnd(FirstFocusOnPage(index))) {
        SetFocus(first);
        return;
    }
    // A page without controls: the tab strip has the keys (its arrows turn
    // the pages), and a screen reader hears the selected tab. Tab never
    // brings the focus there: the strip is no tab stop.
    if (GetFocus() == tabs.Hwnd())
        AnnouncePageTabFocused(tabs.Hwnd());
    else
        SetFocus(tabs.Hwnd());
}

// Turns `step` pages on, as a click on that page's tab does, wrapping at both
// ends or stopping there; a screen reader hears the tab picked.
void Keyboard::TurnPage(int step, bool wrap) {
    PageTabs& tabs = controls_.Tabs();
    const int index = PageAfterStep(tabs.Current(), step, static_cast<int>(tabs.Pages().size()), wrap);
    if (index == tabs.Current())
        return;
    // An open drop-down closes first, as it does when a click goes elsewhere.
    if (const FormControl* focused = FormControlIn(window_, GetFocus())) {
        if (ComboBox* combo = controls_.ComboBoxOf(*focused); combo && combo->DroppedDown())
            combo->CloseDropDown();
    }
    tabs.SetCurrent(index);
    AnnouncePageTabSelected(tabs.Hwnd());
    ShowPage(index);
}

// ---------------------------------------------------------------- keys

KeyContext Keyboard::FocusContext() const {
    KeyContext context;
    if (const FormControl* focused = FormControlIn(window_, GetFocus())) {
        context.focused = focused->kind;
        const ComboBox* combo = controls_.ComboBoxOf(*focused);
        context.dropDownOpen = combo && combo->DroppedDown();
    }
    return context;
}

bool Keyboard::OnKey(MSG& message) {
    const KeyAction action = ActionForKey(KeyOf(message.wParam), HeldModifiers(), FocusContext());
    // On the tab strip too the window turns the pages: with the tab control's
    // own arrows, Wine leaves the tab they left marked pressed, and a click
    // on that tab later does nothing.
    if (const std::optional<PageTurn> turn = PageTurnFor(action)) {
        TurnPage(turn->step, turn->wrap);
        return true;
    }
    switch (action) {
    case KeyAction::CloseWindow:
        PostMessageW(window_, WM_CLOSE, 0, 0);
        return true;
    case KeyAction::Inert:
        return true;
    case KeyAction::FocusNext:
    case KeyAction::FocusPrevious:
        // The dialog manager walks the controls in their z-order, which is
        // the focus order (ControlRegistry::CreationOrder).
        return IsDialogMessageW(window_, &message) != FALSE;
    default:
        // Straight to the control, a button pressing itself at Space: the
        // dialog manager would move the focus at the arrows.
        TranslateMessage(&message);
        DispatchMessageW(&message);
        return true;
    }
}

}  // namespace ui::win32
