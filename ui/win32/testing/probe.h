// What a test reads from a Win32 control, in the window's own process or
// from another one: its text, its class, the name and role a screen reader
// reads, where the form puts it, and what a message box shows. Header only;
// link the win32_probe target.
#pragma once

#include <windows.h>
#include <oleacc.h>

#include <string>
#include <string_view>

#include "ui/form.h"
#include "ui/testing/message_box.h"
#include "ui/testing/waits.h"
#include "ui/window_rules.h"

namespace probe {

// The bound of a message sent to a control: another process's control
// answers it from its thread's loop, which a busy machine may hold up. It
// only guards against a hung program.
inline constexpr UINT kAnswerMs = ui::testing::kWaitMs;

// ---- texts: the form's (UTF-16), the system's (wide) and a report's (UTF-8)

inline std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

inline std::u16string FromWide(std::wstring_view text) {
    return std::u16string(text.begin(), text.end());
}

inline std::string Utf8(std::wstring_view wide) {
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

inline std::string Utf8(std::u16string_view text) {
    return Utf8(Wide(text));
}

// ---- what a control is and shows

// The control's text as it answers WM_GETTEXT: the whole of it, asked with
// a message, so that a control of another process answers as well
// (GetWindowText only reads another process's window caption). Empty when
// the control does not answer within the bound.
inline std::wstring TextOf(HWND hwnd) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &length))
        return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG,
                             kAnswerMs, &copied))
        return {};
    text.resize(static_cast<size_t>(copied < length ? copied : length));
    return text;
}

// The control's window class: "Edit", "ComboBox", "#32770"...
inline std::wstring ClassOf(HWND hwnd) {
    wchar_t name[256] = {};
    GetClassNameW(hwnd, name, 256);
    return name;
}

// Whether the window's class is `name`, compared as the system compares
// class names, without regard to case.
inline bool IsClass(HWND hwnd, const wchar_t* name) {
    return lstrcmpiW(ClassOf(hwnd).c_str(), name) == 0;
}

// A window for a report: its class and text.
inline std::string Describe(HWND hwnd) {
    if (!hwnd)
        return "nothing";
    return std::string(GetParent(hwnd) ? "a window " : "a top-level window ") + Utf8(ClassOf(hwnd)) + " \""
           + Utf8(TextOf(hwnd)) + "\"";
}

// ---- message boxes

// The static control of a message box (a dialog of class "#32770") that
// holds its text.
inline HWND MessageBoxTextControl(HWND box) {
    return GetDlgItem(box, 0xFFFF);
}

inline std::wstring MessageBoxText(HWND box) {
    return TextOf(MessageBoxTextControl(box));
}

// A message box as it is on screen, read from its window in this process or
// from another: its caption and text, the buttons it shows, whether it shows
// an icon or has an owner window, and whether `mainWindow` takes input while
// it is open.
inline ui::testing::SeenMessageBox ReadMessageBox(HWND box, HWND mainWindow) {
    ui::testing::SeenMessageBox seen;
    seen.caption = FromWide(TextOf(box));
    seen.text = FromWide(MessageBoxText(box));
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const LONG style = GetWindowLongW(child, GWL_STYLE);
        if (IsClass(child, L"Button")) {
            ++seen.buttonCount;
            seen.buttonText = FromWide(TextOf(child));
        } else if (IsClass(child, L"Static") && (style & SS_TYPEMASK) == SS_ICON) {
            DWORD_PTR icon = 0;
            if (SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kAnswerMs, &icon) && icon != 0)
                seen.icon = true;
        }
    }
    seen.mainWindowTakesInput = mainWindow && IsWindowEnabled(mainWindow);
    seen.owned = GetWindow(box, GW_OWNER) != nullptr;
    return seen;
}

// ---- what a screen reader reads

struct AccessibleRead {
    HRESULT result = E_FAIL;  // of AccessibleObjectFromWindow
    std::wstring name;        // empty when the control has none
    LONG role = -1;           // ROLE_SYSTEM_..., -1 when not told
    std::wstring roleText;    // the role as the system names it, "?" when not told
};

// The control's name and role as a screen reader reads them, in this process
// or from another: its client object (OBJID_CLIENT), asked about itself. COM
// must be set up on the calling thread.
inline AccessibleRead ReadAccessible(HWND control) {
    AccessibleRead read;
    read.roleText = L"?";
    IAccessible* object = nullptr;
    read.result = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object));
    if (FAILED(read.result) || !object)
        return read;
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    if (object->get_accName(self, &name) == S_OK && name)
        read.name = name;
    SysFreeString(name);
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) {
        read.role = role.lVal;
        wchar_t text[64] = {};
        if (GetRoleTextW(static_cast<DWORD>(role.lVal), text, 64) > 0)
            read.roleText = text;
    }
    VariantClear(&role);
    object->Release();
    return read;
}

// ---- where the form puts a control

// The control's rectangle as the form places it, in the window's client
// area at 96 dots per inch (ui::PlaceInWindow). All zero for a name the form
// does not hold.
inline ui::Rect FormPlace(std::u16string_view name) {
    return ui::PlaceInWindow(name).value_or(ui::Rect{});
}

// The rectangle of FormPlace at `dpi` dots per inch, on the screen, for the
// window whose client area holds the tab control.
inline RECT ScreenPlace(HWND window, std::u16string_view name, int dpi) {
    const ui::Rect place = FormPlace(name);
    const auto scale = [dpi](int length) { return MulDiv(length, dpi, 96); };
    RECT rect{scale(place.left), scale(place.top), scale(place.left + place.width), scale(place.top + place.height)};
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Where a window is, in the client coordinates of `reference` (on the
// screen for HWND_DESKTOP).
inline RECT RectIn(HWND hwnd, HWND reference) {
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    if (reference != HWND_DESKTOP)
        MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

}  // namespace probe
