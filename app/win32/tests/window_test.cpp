// The Win32 window itself: every control of the form with its native class,
// style and place; the combo boxes and the list; the names screen readers
// read; and what is the native window's own about the focus and the keys (no
// default button made by Tab, the page keys reaching the window itself, the
// focus refused to a page not on screen, the focus back after another
// window). The services, the routines, the pages and the keys the window
// handles are in the contract suite, run against both programs. Every wait
// is for an event, bounded at 60 s.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>
#include <oleacc.h>

#include <functional>
#include <string>
#include <vector>

#include "app/win32/program.h"
#include "ui/form.h"
#include "ui/testing/waits.h"
#include "ui/testing/written_form.h"
#include "ui/win32/control_ids.h"
#include "ui/win32/main_window.h"
#include "ui/win32/testing/probe.h"

namespace {

using ui::Kind;
using ui::win32::MainWindow;

using ui::testing::kWaitMs;

using probe::ClassOf;
using probe::TextOf;
using probe::Wide;

std::string Ascii(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out += c < 0x80 ? static_cast<char>(c) : '#';
    return out + " (" + std::to_string(text.size()) + " units)";
}

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        window = MainWindow::Build(GetModuleHandleW(nullptr));
        ASSERT_NE(window, nullptr);
    }

    void TearDown() override {
        if (MainWindow::Instance())
            MainWindow::Instance()->Close();
        Drain();
    }

    // Handles every message waiting for the thread, and those they bring on,
    // until none is left: what a posted key or a call set going is then done.
    static void Drain() { MainWindow::DeliverWaiting(); }

    // Runs the window's loop until `done` holds, which the desktop may take
    // a while to bring about (activation comes from the window manager); a
    // bound that only guards against a hang. False, and a failure that says
    // what was awaited, when it runs out.
    static bool PumpUntil(const std::function<bool()>& done, const char* what) {
        const DWORD start = GetTickCount();
        for (;;) {
            Drain();
            if (done())
                return true;
            if (GetTickCount() - start > static_cast<DWORD>(kWaitMs)) {
                ADD_FAILURE() << "timed out after " << kWaitMs / 1000 << " s waiting for " << what;
                return false;
            }
            MsgWaitForMultipleObjectsEx(0, nullptr, 10, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
    }

    // Shows the window and waits until it is the active window.
    void ShowAndWait() {
        window->Show();
        PumpUntil([&] { return IsWindowVisible(window->Hwnd()) && GetActiveWindow() == window->Hwnd(); },
                  "the window to be shown and active");
    }

    HWND Control(std::u16string_view name) const { return window->Control(name); }

    // The form name of the control that has the focus (a combo box for its field).
    std::u16string Focused() const {
        HWND focus = GetFocus();
        if (const ui::FormControl* control = ui::win32::FormControlIn(window->Hwnd(), focus))
            return std::u16string(control->name);
        return focus == window->Hwnd() ? u"(window)" : u"(elsewhere)";
    }

    // A key pressed and released on the control with the focus (or on
    // `target`), Shift and Ctrl held as asked.
    void Press(WPARAM key, bool shift = false, bool control = false, HWND target = nullptr) {
        BYTE keys[256];
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        keys[VK_CONTROL] = control ? 0x80 : 0;
        SetKeyboardState(keys);
        HWND focus = target ? target : GetFocus();
        PostMessageW(focus, WM_KEYDOWN, key, 1);
        PostMessageW(focus, WM_KEYUP, key, 0xC0000001);
        Drain();
        keys[VK_SHIFT] = 0;
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    }

    // Which pages show: for each, whether its window is on screen.
    std::vector<bool> PagesShown() const {
        std::vector<bool> shown;
        for (int page = 0; page < 4; ++page)
            shown.push_back(IsWindowVisible(Control(ui::PageName(u"选择夹1", page))) != FALSE);
        return shown;
    }

    static std::vector<bool> OnlyPage(int page) {
        std::vector<bool> shown(4, false);
        shown[static_cast<size_t>(page)] = true;
        return shown;
    }

    void ShowAndFocusFirst() {
        ShowAndWait();
        SetFocus(Control(u"编辑框1"));
        Drain();
    }

    MainWindow* window = nullptr;
};

// ------------------------------------------------------------------ the form

struct KindStyle {
    Kind kind;
    const wchar_t* windowClass;
    DWORD required;  // style bits every control of the kind has
    DWORD excluded;  // style bits none has
    DWORD exRequired;
};

const KindStyle kKindStyles[] = {
    {Kind::Tab, WC_TABCONTROLW, TCS_FOCUSNEVER, TCS_MULTILINE | TCS_BUTTONS | WS_TABSTOP, 0},
    {Kind::GroupBox, WC_BUTTONW, BS_GROUPBOX, WS_TABSTOP, WS_EX_TRANSPARENT},
    {Kind::TransLabel, WC_STATICW, SS_CENTERIMAGE | SS_NOPREFIX, WS_TABSTOP | WS_BORDER | SS_SUNKEN, WS_EX_TRANSPARENT},
    {Kind::Label, WC_STATICW, SS_NOPREFIX, WS_TABSTOP | WS_BORDER, 0},
    {Kind::EditBox, WC_EDITW, ES_AUTOHSCROLL | WS_TABSTOP,
     ES_MULTILINE | ES_NOHIDESEL | ES_PASSWORD | ES_UPPERCASE | ES_LOWERCASE | ES_NUMBER | ES_READONLY | ES_CENTER | ES_RIGHT,
     WS_EX_CLIENTEDGE},
    {Kind::MultiLineEdit, WC_EDITW, ES_MULTILINE | ES_AUTOVSCROLL, ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL | ES_NOHIDESEL,
     WS_EX_CLIENTEDGE},
    {Kind::Button, WC_BUTTONW, BS_MULTILINE | BS_CENTER | BS_VCENTER | WS_TABSTOP, BS_DEFPUSHBUTTON | BS_BITMAP | BS_ICON, 0},
    {Kind::PickList, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_TABSTOP, CBS_SORT | CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, 0},
    {Kind::EditableCombo, WC_COMBOBOXW, CBS_DROPDOWN | WS_TABSTOP, CBS_SORT | CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE, 0},
    {Kind::ListView, WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP,
     LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_NOCOLUMNHEADER | LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS,
     WS_EX_CLIENTEDGE},
};

// Held to the form as written, apart from the table the window is built
// from.
TEST_F(Window, EveryControlOfTheFormIsANativeControlOfItsKind) {
    std::vector<HWND> seen;
    for (const ui::testing::WrittenControl& control : ui::testing::WrittenControls()) {
        SCOPED_TRACE(Ascii(control.name));
        HWND hwnd = Control(control.name);
        if (control.kind == Kind::Timer) {
            EXPECT_EQ(hwnd, nullptr);  // never drawn, never focused
            continue;
        }
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(std::count(seen.begin(), seen.end(), hwnd), 0);
        seen.push_back(hwnd);
        const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
        const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
        for (const KindStyle& kind : kKindStyles) {
            if (kind.kind != control.kind)
                continue;
            EXPECT_EQ(ClassOf(hwnd), kind.windowClass);
            EXPECT_EQ(style & kind.required, kind.required);
            EXPECT_EQ(style & kind.excluded, 0u);
            EXPECT_EQ(exStyle & kind.exRequired, kind.exRequired);
        }
        EXPECT_EQ(IsWindowEnabled(hwnd), TRUE);  // no control is disabled at start
        EXPECT_EQ((style & WS_VISIBLE) == 0, control.hidden);
        if (control.kind == Kind::Button) {
            EXPECT_EQ(style & BS_TYPEMASK, static_cast<DWORD>(BS_PUSHBUTTON));
        }
        if (control.kind == Kind::Button || control.kind == Kind::TransLabel || control.kind == Kind::Label) {
            EXPECT_EQ(TextOf(hwnd), Wide(control.text));
        }
    }
}

TEST_F(Window, ControlsSitWhereTheFormPutsThem) {
    HWND tabs = Control(u"选择夹1");
    for (const ui::testing::WrittenControl& control : ui::testing::WrittenControls()) {
        if (control.kind == Kind::Timer || control.kind == Kind::Tab)
            continue;
        SCOPED_TRACE(Ascii(control.name));
        // The place in the tab control's coordinates, through the parents,
        // as the form is written.
        const ui::Rect place = ui::testing::WrittenPlaceInWindow(control.name);
        const RECT rect = probe::RectIn(Control(control.name), tabs);
        EXPECT_EQ(rect.left, window->Scale(place.left));
        EXPECT_EQ(rect.top, window->Scale(place.top));
        if (control.kind != Kind::TransLabel) {
            EXPECT_EQ(rect.right - rect.left, window->Scale(place.width));
        } else {  // a label may widen to its caption
            EXPECT_GE(rect.right - rect.left, window->Scale(place.width));
        }
        if (control.kind != Kind::PickList && control.kind != Kind::EditableCombo) {  // a combo's field is as high as its font
            EXPECT_EQ(rect.bottom - rect.top, window->Scale(place.height));
        }
    }
}

TEST_F(Window, TheWindowHasAFixedFrameAndTheFormsClientArea) {
    HWND hwnd = window->Hwnd();
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(GetMenu(hwnd));
    EXPECT_EQ(TextOf(hwnd), Wide(ui::kWindowTitle));
    RECT client{};
    GetClientRect(hwnd, &client);
    EXPECT_EQ(client.right, window->Scale(ui::kClientSize.width));
    EXPECT_EQ(client.bottom, window->Scale(ui::kClientSize.height));
    EXPECT_FALSE(IsWindowVisible(hwnd));  // built hidden; start-up shows it
}

// Which control of the form a window is, as the window's keys, the drivers
// and the end-to-end tests all tell it (control_ids.h): every control by its
// own window, a combo box by its field too, the tab control by its pages;
// nothing for the window itself, nor for a window elsewhere, even one that
// bears a control's id. The window itself is found from any of them.
TEST_F(Window, EveryWindowOfAControlNamesThatControl) {
    using ui::win32::FormControlIn;
    HWND main = window->Hwnd();
    for (const ui::FormControl& control : ui::FormControls()) {
        if (control.kind == Kind::Timer)
            continue;
        SCOPED_TRACE(Ascii(control.name));
        HWND hwnd = Control(control.name);
        EXPECT_EQ(FormControlIn(main, hwnd), &control);
        EXPECT_EQ(MainWindow::Of(hwnd), window);
        if (control.kind == Kind::EditableCombo) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            ASSERT_TRUE(GetComboBoxInfo(hwnd, &info));
            EXPECT_EQ(FormControlIn(main, info.hwndItem), &control) << "its field";
        }
    }
    for (int page = 0; page < 4; ++page) {
        const ui::FormControl* holder = FormControlIn(main, Control(ui::PageName(u"选择夹1", page)));
        ASSERT_NE(holder, nullptr) << "page " << page + 1;
        EXPECT_EQ(holder->name, u"选择夹1") << "page " << page + 1;
    }
    EXPECT_EQ(FormControlIn(main, main), nullptr);
    EXPECT_EQ(MainWindow::Of(main), window);
    HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPED, 0, 0, 200, 100, nullptr, nullptr,
                                 nullptr, nullptr);
    HWND lookalike = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, other,
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(ui::win32::ControlId(3))), nullptr,
                                     nullptr);
    ASSERT_NE(lookalike, nullptr);
    EXPECT_EQ(FormControlIn(main, lookalike), nullptr);
    EXPECT_EQ(MainWindow::Of(lookalike), nullptr);
    DestroyWindow(other);
}

TEST_F(Window, ComboBoxes) {
    ShowAndWait();
    struct Combo {
        const char16_t* name;
        std::vector<std::wstring> items;
        int selected;
        std::wstring shown;
    };
    const Combo combos[] = {
        {u"组合框1", {L"xp", L"win7", L"win8"}, 0, L"xp"},
        {u"组合框2", {L"一词一换", L"", L""}, 0, L"一词一换"},
        {u"组合框4", {L"xp", L"win7", L"win8"}, CB_ERR, L""},
        {u"组合框3", {L"一词一换", L"", L""}, CB_ERR, L""},
    };
    // A plain drop-down with the same font, for the toolkit's default line height.
    HWND plain = CreateWindowExW(0, WC_COMBOBOXW, L"", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 50, 100, window->Hwnd(), nullptr,
                                 nullptr, nullptr);
    SendMessageW(plain, WM_SETFONT, SendMessageW(Control(u"组合框1"), WM_GETFONT, 0, 0), FALSE);
    const LRESULT defaultHeight = SendMessageW(plain, CB_GETITEMHEIGHT, 0, 0);
    DestroyWindow(plain);
    for (const Combo& combo : combos) {
        SCOPED_TRACE(Ascii(combo.name));
        HWND hwnd = Control(combo.name);
        ASSERT_EQ(SendMessageW(hwnd, CB_GETCOUNT, 0, 0), static_cast<LRESULT>(combo.items.size()));
        for (size_t i = 0; i < combo.items.size(); ++i) {
            wchar_t item[64] = {};
            SendMessageW(hwnd, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
            EXPECT_EQ(std::wstring(item), combo.items[i]);
        }
        EXPECT_EQ(SendMessageW(hwnd, CB_GETCURSEL, 0, 0), combo.selected);
        EXPECT_EQ(TextOf(hwnd), combo.shown);
        EXPECT_EQ(SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0), defaultHeight + 1);
        // Dropped down, the control is given 160 pixels from its field's top;
        // the list shows every line, the blank ones included, within them.
        RECT field{};
        RECT list{};
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        ASSERT_TRUE(GetComboBoxInfo(hwnd, &info));
        GetWindowRect(hwnd, &field);
        SendMessageW(hwnd, CB_SHOWDROPDOWN, TRUE, 0);
        EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(info.hwndList) != FALSE; }, "the drop-down to open"));
        GetWindowRect(info.hwndList, &list);
        RECT listClient{};
        GetClientRect(info.hwndList, &listClient);
        SendMessageW(hwnd, CB_SHOWDROPDOWN, FALSE, 0);
        PumpUntil([&] { return !IsWindowVisible(info.hwndList); }, "the drop-down to close");
        EXPECT_LE(list.bottom - field.top, window->Scale(ui::kDroppedDownHeight));
        EXPECT_GE(listClient.bottom, static_cast<LONG>(combo.items.size()) * (defaultHeight + 1));
    }
}

TEST_F(Window, TheProxyListIsAReportWithHotTracking) {
    HWND list = Control(u"超级列表框1");
    const DWORD extended = static_cast<DWORD>(ListView_GetExtendedListViewStyle(list));
    const DWORD wanted = LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE | LVS_EX_UNDERLINEHOT;
    EXPECT_EQ(extended & wanted, wanted);
    EXPECT_EQ(extended & (LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_HEADERDRAGDROP | LVS_EX_TWOCLICKACTIVATE), 0u);
    const wchar_t* headers[] = {L"id", L"线路名称", L"延时（ms）", L"在线率", L"Ll2TP"};
    const int widths[] = {50, 150, 150, 150, 150};
    ASSERT_EQ(Header_GetItemCount(ListView_GetHeader(list)), 5);
    for (int column = 0; column < 5; ++column) {
        wchar_t text[64] = {};
        LVCOLUMNW info{};
        info.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        info.pszText = text;
        info.cchTextMax = 64;
        ASSERT_TRUE(ListView_GetColumn(list, column, &info));
        EXPECT_STREQ(text, headers[column]);
        EXPECT_EQ(info.cx, window->Scale(widths[column]));
        EXPECT_EQ(info.fmt & LVCFMT_JUSTIFYMASK, LVCFMT_LEFT);
    }
    EXPECT_EQ(ListView_GetItemCount(list), 0);
}

// ------------------------------------------------------------------ screen readers

// A screen reader asks each control for its accessible object: the name
// the form gives it, and otherwise what the system's standard object says
// (its role).
TEST_F(Window, ControlsHaveTheirAccessibleNames) {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    for (const ui::testing::WrittenName& accessible : ui::testing::WrittenNames()) {
        SCOPED_TRACE(Ascii(accessible.control));
        HWND control = Control(accessible.control);
        const probe::AccessibleRead read = probe::ReadAccessible(control);
        ASSERT_TRUE(SUCCEEDED(read.result));
        EXPECT_EQ(read.name, Wide(accessible.name));
        IAccessible* standard = nullptr;
        ASSERT_TRUE(SUCCEEDED(CreateStdAccessibleObject(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                        reinterpret_cast<void**>(&standard))));
        VARIANT self;
        VariantInit(&self);
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT standardRole;
        VariantInit(&standardRole);
        ASSERT_EQ(standard->get_accRole(self, &standardRole), S_OK);
        EXPECT_EQ(standardRole.vt, VT_I4);
        EXPECT_EQ(read.role, standardRole.lVal);
        IAccessible* object = nullptr;
        ASSERT_TRUE(SUCCEEDED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                                         reinterpret_cast<void**>(&object))));
        HWND answering = nullptr;
        EXPECT_EQ(WindowFromAccessibleObject(object, &answering), S_OK);
        EXPECT_EQ(answering, control);
        standard->Release();
        object->Release();
    }
    CoUninitialize();
}

// ------------------------------------------------------------------ the focus and the keys

// A button the focus comes to with Tab is not made the default button (the
// dialog manager's way), which would draw it with the default's thick frame.
TEST_F(Window, AButtonTabbedToIsNotMadeTheDefaultButton) {
    ShowAndFocusFirst();
    ASSERT_EQ(Focused(), u"编辑框1");
    const size_t controls = 34;  // the focus order of page 1: 27 grid boxes, 4 combo boxes, 编辑框28 and 2 buttons
    for (size_t step = 1; step <= controls; ++step) {
        Press(VK_TAB);
        for (const char16_t* button : {u"按钮1", u"按钮2"})
            EXPECT_EQ(GetWindowLongW(Control(button), GWL_STYLE) & BS_TYPEMASK, BS_PUSHBUTTON) << "after Tab number " << step;
    }
    EXPECT_EQ(Focused(), u"编辑框1");  // round the order and back
}

// The keys that turn the pages act with the focus on the window itself too:
// the keys then come to the window.
TEST_F(Window, CtrlTabAndCtrlPageKeysTurnThePagesWithTheKeysOnTheWindowItself) {
    ShowAndFocusFirst();
    struct Turn {
        WPARAM key;
        bool shift;
        int step;
    };
    const Turn turns[] = {{VK_TAB, false, 1}, {VK_NEXT, false, 1}, {VK_TAB, true, -1}, {VK_PRIOR, false, -1}};
    const char16_t* first[] = {u"编辑框1", u"超级列表框1", u"选择夹1", u"选择夹1"};
    for (const Turn& turn : turns) {
        for (int start = 0; start < 4; ++start) {
            SCOPED_TRACE("key " + std::to_string(turn.key) + (turn.shift ? " with Shift" : "") + " from page "
                         + std::to_string(start + 1));
            window->SelectPage(start);
            Drain();
            Press(turn.key, turn.shift, true, window->Hwnd());
            const int page = (start + turn.step + 4) % 4;
            EXPECT_EQ(window->CurrentPage(), page);
            EXPECT_EQ(PagesShown(), OnlyPage(page));
            EXPECT_EQ(Focused(), first[page]);
        }
    }
}

// A control of a page not on screen never takes the focus, whoever asks for
// it: the list asks when the pointer has rested over it, even after its page
// has been left.
TEST_F(Window, NoControlOfAPageNotShownTakesTheFocus) {
    ShowAndFocusFirst();
    SetFocus(Control(u"超级列表框1"));
    Drain();
    EXPECT_EQ(Focused(), u"编辑框1");
    window->SelectPage(2);
    Drain();
    for (const char16_t* name : {u"编辑框1", u"按钮2", u"组合框1", u"超级列表框1"}) {
        SetFocus(Control(name));
        Drain();
        EXPECT_EQ(Focused(), u"选择夹1") << Ascii(name);
    }
    window->SelectPage(1);
    Drain();
    EXPECT_EQ(Focused(), u"超级列表框1");
}

TEST_F(Window, ReturningToTheWindowRestoresTheFocus) {
    ShowAndFocusFirst();
    SetFocus(Control(u"编辑框5"));
    Drain();
    // Another window takes the keyboard, and closes: the window is active
    // again. (Activated back while the other stays, the window manager's
    // late word on the other window's focus could take it away again.)
    HWND other = CreateWindowExW(0, L"STATIC", L"another window", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, nullptr, nullptr);
    SetActiveWindow(other);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == other; }, "the other window to be active"));
    EXPECT_NE(Focused(), u"编辑框5");
    DestroyWindow(other);
    EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == window->Hwnd(); }, "the window to be active again"));
    EXPECT_EQ(Focused(), u"编辑框5");
}

// ------------------------------------------------------------------ the icon

// The window's class carries the program's icon (resource 1, which this test
// program carries as the program does) at the system's large and small icon
// sizes, not the system's default icon.
TEST_F(Window, TheWindowShowsTheProgramsIconAtTheLargeAndTheSmallSize) {
    const struct {
        int slot, width, height;
    } icons[] = {{GCLP_HICON, SM_CXICON, SM_CYICON}, {GCLP_HICONSM, SM_CXSMICON, SM_CYSMICON}};
    for (const auto& want : icons) {
        SCOPED_TRACE(want.slot);
        const int width = GetSystemMetrics(want.width), height = GetSystemMetrics(want.height);
        auto* icon = reinterpret_cast<HICON>(GetClassLongPtrW(window->Hwnd(), want.slot));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon, LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, LR_SHARED));
        EXPECT_NE(icon, LoadIconW(nullptr, IDI_APPLICATION));
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        EXPECT_EQ(bitmap.bmWidth, width);
        EXPECT_EQ(bitmap.bmHeight, height);
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

}  // namespace
