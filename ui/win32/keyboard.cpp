#include "ui/win32/keyboard.h"

#include "ui/win32/accessibility.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/keys.h"
#include "ui/win32/main_window.h"

namespace ui::win32 {

namespace {

// The modifier keys held as the key message was posted.
Modifiers HeldModifiers() {
    return (GetKeyState(VK_SHIFT) < 0 ? kShift : 0u) | (GetKeyState(VK_CONTROL) < 0 ? kCtrl : 0u)
           | (GetKeyState(VK_MENU) < 0 ? kAlt : 0u);
}

// Whether a window is there to take the focus: neither gone, hidden nor disabled.
bool CanTakeFocus(HWND hwnd) {
    return hwnd && IsWindow(hwnd) && IsWindowVisible(hwnd) && IsWindowEnabled(hwnd);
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
    HWND target = CanTakeFocus(lastFocus_) ? lastFocus_ : nullptr;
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
    if (!CanTakeFocus(active))
        return;
    if (GetActiveWindow() != active || GetForegroundWindow() != active)
        SetForegroundWindow(active);
    if (GetActiveWindow() != active)
        SetActiveWindow(active);
    if (CanTakeFocus(focus) && GetFocus() != focus && (focus == active || IsChild(active, focus)))
        SetFocus(focus);
}

// ---------------------------------------------------------------- pages

void Keyboard::ShowPage(int index) {
    PageTabs& tabs = controls_.Tabs();
    tabs.ShowOnly(index);
    HWND first = controls_.Hwnd(FirstFocusOnPage(index));
    // The tab strip, which has the focus on a page without controls, keeps
    // it there as the pages turn: a screen reader hears the selected tab.
    // Tab never brings the focus there: the strip is no tab stop.
    if (first && first == tabs.Hwnd() && GetFocus() == first)
        AnnouncePageTabFocused(first);
    else if (first)
        SetFocus(first);
}

// As a click on the page's tab does; a screen reader hears the tab picked.
void Keyboard::TurnPage(const PageTurn& turn) {
    PageTabs& tabs = controls_.Tabs();
    if (turn.page == tabs.Current())
        return;
    if (const FormControl* focused = FormControlIn(window_, GetFocus()); focused && turn.closeDropDown) {
        if (ComboBox* combo = controls_.ComboBoxOf(*focused))
            combo->CloseDropDown();
    }
    tabs.SetCurrent(turn.page);
    AnnouncePageTabSelected(tabs.Hwnd());
    ShowPage(turn.page);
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
    const KeyContext context = FocusContext();
    const bool extended = (message.lParam & (LPARAM{1} << 24)) != 0;
    const KeyAction action = ActionForKey(KeyOf(message.wParam, extended), HeldModifiers(), context);
    // On the tab strip too the window turns the pages: with the tab control's
    // own arrows, Wine leaves the tab they left marked pressed, and a click
    // on that tab later does nothing.
    const PageTabs& tabs = controls_.Tabs();
    if (const std::optional<PageTurn> turn
        = PageTurnFor(action, context, tabs.Current(), static_cast<int>(tabs.Pages().size()))) {
        TurnPage(*turn);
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
        // Straight to the control, which handles the key as its own (a
        // button presses itself at Space), past the dialog manager.
        TranslateMessage(&message);
        DispatchMessageW(&message);
        return true;
    }
}

}  // namespace ui::win32
