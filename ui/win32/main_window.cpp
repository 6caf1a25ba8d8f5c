#include "ui/win32/main_window.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/win32/accessibility.h"
#include "ui/win32/text_codec.h"
#include "values/text.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"QorvaneSeoMainWindow";
constexpr wchar_t kPageClass[] = L"QorvaneSeoTabPage";
constexpr int kFirstControlId = 100;  // above IDOK and IDCANCEL, which the dialog manager sends
constexpr int kDroppedDownHeight = 160;
constexpr UINT kTickMessage = WM_APP + 1;
constexpr UINT kRedrawMessage = WM_APP + 2;
constexpr UINT kFineTimerResolutionMs = 1;
// Timers at or below this interval ask the system for its finest clock while
// they run: Windows ticks in steps of 15.6 ms otherwise.
constexpr int32_t kFineTimerIntervalMs = 50;
// The system's clock is set this long before a tick is due, and the window's
// thread waits out the rest in place: timers wake a millisecond or so late
// (Wine's server counts whole milliseconds), and a late tick puts off every
// later one, since the next may come no sooner than 10 ms after it.
constexpr int64_t kLeadNs = 2'000'000;
// A tick that falls due within this time is waited for in place; one due
// later waits for the next timer message.
constexpr int64_t kLongestHoldNs = 4'000'000;

HWND g_window = nullptr;

const wchar_t* Wide(std::u16string_view text, std::wstring& storage) {
    storage.assign(text.begin(), text.end());
    return storage.c_str();
}

std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

std::wstring WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

// The dialog manager makes a push button the default button while it has
// the focus; the form's buttons are never default, so they stay plain.
LRESULT CALLBACK PlainButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == BM_SETSTYLE && (wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
        wParam = (wParam & ~static_cast<WPARAM>(BS_TYPEMASK)) | BS_PUSHBUTTON;
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// The tab strip never takes the focus from a click (TCS_FOCUSNEVER), so it
// draws no focus rectangle of its own; on a page without controls it has the
// keys all the same, and shows it around the selected tab's title. Drawn
// only over what was just painted: the rectangle is drawn by inverting.
LRESULT CALLBACK PageTabsProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
        RECT item{};
        const int selected = TabCtrl_GetCurSel(hwnd);
        if (selected >= 0 && TabCtrl_GetItemRect(hwnd, selected, &item))
            InvalidateRect(hwnd, &item, TRUE);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    if (message != WM_PAINT || wParam != 0)
        return DefSubclassProc(hwnd, message, wParam, lParam);
    HRGN painted = CreateRectRgn(0, 0, 0, 0);
    const bool some = painted && GetUpdateRgn(hwnd, painted, FALSE) > NULLREGION;
    const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
    RECT item{};
    const int selected = TabCtrl_GetCurSel(hwnd);
    if (some && GetFocus() == hwnd && !(SendMessageW(hwnd, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) && selected >= 0
        && TabCtrl_GetItemRect(hwnd, selected, &item)) {
        InflateRect(&item, -3, -3);
        HDC dc = GetDC(hwnd);
        SelectClipRgn(dc, painted);
        DrawFocusRect(dc, &item);
        ReleaseDC(hwnd, dc);
    }
    if (painted)
        DeleteObject(painted);
    return result;
}

// The combo box that `focus` is, or whose field it is, or null.
HWND ComboBoxOf(HWND focus) {
    HWND combo = focus;
    for (int depth = 0; combo && depth < 2; ++depth) {
        wchar_t className[32] = {};
        GetClassNameW(combo, className, 32);
        if (lstrcmpiW(className, WC_COMBOBOXW) == 0)
            return combo;
        combo = GetParent(combo);
    }
    return nullptr;
}

[[noreturn]] void ProgrammingError(std::u16string_view name, const char* what) {
    std::string narrow;
    for (char16_t c : name)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    values::FatalError("the main window has no " + std::string(what) + " named " + narrow);
}

// The page of the tab control that a control lies on, from its parents.
int PageOf(const FormControl& control, const std::vector<const FormControl*>& all) {
    std::u16string_view parent = control.parent;
    for (int depth = 0; depth < 16 && !parent.empty(); ++depth) {
        const size_t dot = parent.find(u'.');
        if (dot != std::u16string_view::npos)
            return std::stoi(std::string(parent.begin() + static_cast<std::ptrdiff_t>(dot) + 1, parent.end())) - 1;
        auto it = std::find_if(all.begin(), all.end(), [&](const FormControl* c) { return c->name == parent; });
        if (it == all.end())
            break;
        parent = (*it)->parent;
    }
    return -1;
}

}  // namespace

// ---------------------------------------------------------------- building

MainWindow* MainWindow::Build(HINSTANCE instance) {
    auto* window = new MainWindow;
    if (!window->Create(instance)) {
        if (window->window_)
            DestroyWindow(window->window_);
        else
            delete window;
        return nullptr;
    }
    return window;
}

MainWindow* MainWindow::Instance() {
    return g_window ? reinterpret_cast<MainWindow*>(GetWindowLongPtrW(g_window, GWLP_USERDATA)) : nullptr;
}

MainWindow::~MainWindow() {
    if (focusHook_)
        UnhookWindowsHookEx(focusHook_);
    if (font_)
        DeleteObject(font_);
}

int MainWindow::Scale(int length) const {
    return MulDiv(length, dpi_, 96);
}

int64_t MainWindow::NowNs() {
    static const int64_t frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const int64_t seconds = counter.QuadPart / frequency;
    const int64_t rest = counter.QuadPart % frequency;
    return seconds * 1'000'000'000 + rest * 1'000'000'000 / frequency;
}

bool MainWindow::Create(HINSTANCE instance) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    // The program's icon (resource 1) at the two sizes the system draws a
    // window's icon at, for the taskbar and Alt+Tab and for the caption; each
    // picked from the icon's images for this screen's scale.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
        GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    if (!windowClass.hIcon)
        windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kWindowClass;
    RegisterClassExW(&windowClass);

    WNDCLASSEXW pageClass{};
    pageClass.cbSize = sizeof pageClass;
    pageClass.lpfnWndProc = PageProc;
    pageClass.hInstance = instance;
    pageClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    pageClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    pageClass.lpszClassName = kPageClass;
    RegisterClassExW(&pageClass);

    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi_ <= 0)
        dpi_ = 96;

    // The default GUI font: the system's message font, already at the screen's scale.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        font_ = CreateFontIndirectW(&metrics.lfMessageFont);
    if (!font_)
        font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));

    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
    RECT frame{0, 0, Scale(kClientSize.width), Scale(kClientSize.height)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    std::wstring title = Wide(kWindowTitle);
    window_ = CreateWindowExW(kExStyle, kWindowClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (!window_)
        return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    g_window = window_;

    std::vector<const FormControl*> all;
    for (const FormControl& control : FormControls())
        all.push_back(&control);
    // Places in the tab control's coordinates, which are the window's client
    // coordinates: the tab control sits at 0, 0.
    std::unordered_map<std::u16string, POINT> origins;
    origins[u""] = POINT{0, 0};
    RECT pageArea{};
    entries_.reserve(all.size());
    for (const FormControl* control : all) {
        Entry entry;
        entry.form = control;
        entry.page = PageOf(*control, all);
        POINT origin{0, 0};
        if (control->parent.find(u'.') == std::u16string_view::npos)
            origin = origins.at(std::u16string(control->parent));
        const POINT topLeft{origin.x + control->place.left, origin.y + control->place.top};
        origins[std::u16string(control->name)] = topLeft;
        if (control->kind == Kind::Timer) {
            entries_.push_back(std::move(entry));
            continue;
        }
        HWND parent = window_;
        RECT place{Scale(topLeft.x), Scale(topLeft.y), Scale(topLeft.x + control->place.width),
                   Scale(topLeft.y + control->place.height)};
        if (entry.page >= 0) {
            parent = pages_.at(static_cast<size_t>(entry.page));
            OffsetRect(&place, -pageArea.left, -pageArea.top);
        }
        entry.hwnd = CreateControl(*control, parent, place);
        if (!entry.hwnd)
            return false;
        if (control->kind == Kind::Tab) {
            tabs_ = entry.hwnd;
            pageArea = RECT{0, 0, place.right - place.left, place.bottom - place.top};
            TabCtrl_AdjustRect(tabs_, FALSE, &pageArea);
            for (size_t index = 0; index < control->items.size(); ++index) {
                HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, L"", WS_CHILD | (index == 0 ? WS_VISIBLE : 0),
                                            pageArea.left, pageArea.top, pageArea.right - pageArea.left,
                                            pageArea.bottom - pageArea.top, tabs_, nullptr, instance, nullptr);
                if (!page)
                    return false;
                pages_.push_back(page);
            }
        }
        entries_.push_back(std::move(entry));
    }
    for (size_t index = 0; index < entries_.size(); ++index)
        byName_[std::u16string(entries_[index].form->name)] = index;
    for (size_t index = 0; index < pages_.size(); ++index) {
        const FormControl* tab = entries_.front().form;
        Entry page;
        page.form = tab;
        page.hwnd = pages_[index];
        page.page = static_cast<int>(index);
        byName_[PageName(tab->name, static_cast<int>(index))] = entries_.size();
        entries_.push_back(std::move(page));
    }

    ArrangeZOrder();
    NameForAssistiveTechnology();
    SetWindowSubclass(tabs_, PageTabsProc, 0, 0);
    // Every move of the focus on this thread passes here first. The window
    // cannot ask where the focus was when it loses the keyboard: minimising
    // takes the focus away before it says so. Set once the controls exist:
    // under Wine each event a hook sees costs a round trip to the server,
    // and every control created is one.
    focusHook_ = SetWindowsHookExW(WH_CBT, FocusHook, nullptr, GetCurrentThreadId());
    return true;
}

HWND MainWindow::CreateControl(const FormControl& control, HWND parent, RECT place) {
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE));
    const wchar_t* windowClass = nullptr;
    DWORD style = WS_CHILD | (control.hidden ? 0 : WS_VISIBLE);
    DWORD exStyle = 0;
    int height = place.bottom - place.top;
    switch (control.kind) {
    case Kind::Tab:
        windowClass = WC_TABCONTROLW;
        style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS | TCS_FOCUSNEVER | TCS_SINGLELINE | TCS_TABS;
        exStyle = WS_EX_CONTROLPARENT;
        break;
    case Kind::GroupBox:
        // A group box paints its parent's face behind its frame, across its
        // top; clipped by its siblings, it leaves the controls it holds
        // alone. The transparent labels, never clipped out, still show it
        // through.
        windowClass = WC_BUTTONW;
        style |= BS_GROUPBOX | WS_GROUP | WS_CLIPSIBLINGS;
        exStyle = WS_EX_TRANSPARENT;
        break;
    case Kind::TransLabel:
        windowClass = WC_STATICW;
        style |= SS_LEFT | SS_CENTERIMAGE | SS_NOPREFIX | WS_GROUP;
        exStyle = WS_EX_TRANSPARENT;
        break;
    case Kind::Label:
        windowClass = WC_STATICW;
        style |= SS_LEFT | SS_NOPREFIX | WS_GROUP;
        break;
    case Kind::EditBox:
        windowClass = WC_EDITW;
        style |= ES_LEFT | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case Kind::MultiLineEdit:
        // Lines wrap at the box's width; it scrolls to the caret, without bars.
        windowClass = WC_EDITW;
        style |= ES_LEFT | ES_MULTILINE | ES_AUTOVSCROLL | WS_TABSTOP | WS_GROUP;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case Kind::Button:
        windowClass = WC_BUTTONW;
        style |= BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER | WS_TABSTOP | WS_GROUP;
        break;
    case Kind::PickList:
    case Kind::EditableCombo:
        windowClass = WC_COMBOBOXW;
        style |= (control.kind == Kind::PickList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL) | WS_VSCROLL
                 | WS_TABSTOP | WS_GROUP;
        height = Scale(kDroppedDownHeight);  // the control's height dropped down
        break;
    case Kind::ListView:
        windowClass = WC_LISTVIEWW;
        style |= LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP | WS_GROUP;
        exStyle = WS_EX_CLIENTEDGE;
        break;
    case Kind::Timer:
        return nullptr;
    }
    const std::wstring text = Wide(control.kind == Kind::PickList || control.kind == Kind::EditableCombo ? u"" : control.text);
    const int id = kFirstControlId + static_cast<int>(entries_.size());
    HWND hwnd = CreateWindowExW(exStyle, windowClass, text.c_str(), style, place.left, place.top,
                                place.right - place.left, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!hwnd)
        return nullptr;
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);

    switch (control.kind) {
    case Kind::Tab: {
        std::wstring title;
        for (size_t index = 0; index < control.items.size(); ++index) {
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = const_cast<wchar_t*>(Wide(control.items[index], title));
            TabCtrl_InsertItem(hwnd, static_cast<int>(index), &item);
        }
        break;
    }
    case Kind::TransLabel: {
        // A caption wider than its box widens the box.
        HDC dc = GetDC(hwnd);
        HGDIOBJ old = SelectObject(dc, font_);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        if (extent.cx > place.right - place.left)
            SetWindowPos(hwnd, nullptr, 0, 0, extent.cx, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        break;
    }
    case Kind::EditBox:
    case Kind::MultiLineEdit:
        SendMessageW(hwnd, EM_SETLIMITTEXT, 0, 0);  // no length limit
        break;
    case Kind::Button:
        SetWindowSubclass(hwnd, PlainButtonProc, 0, 0);
        break;
    case Kind::PickList:
    case Kind::EditableCombo: {
        std::wstring item;
        for (std::u16string_view entry : control.items)
            SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(entry, item)));
        // List lines one pixel taller than the default. Some systems (Wine)
        // take a new line height only for owner-drawn combo boxes; their
        // drop-down list itself takes it.
        const LRESULT itemHeight = SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0);
        if (itemHeight > 0) {
            SendMessageW(hwnd, CB_SETITEMHEIGHT, 0, itemHeight + 1);
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            if (SendMessageW(hwnd, CB_GETITEMHEIGHT, 0, 0) != itemHeight + 1 && GetComboBoxInfo(hwnd, &info))
                SendMessageW(info.hwndList, LB_SETITEMHEIGHT, 0, itemHeight + 1);
        }
        if (control.kind == Kind::PickList) {
            const LRESULT index = SendMessageW(hwnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                               reinterpret_cast<LPARAM>(Wide(control.text, item)));
            SendMessageW(hwnd, CB_SETCURSEL, index == CB_ERR ? 0 : static_cast<WPARAM>(index), 0);
        } else {
            SendMessageW(hwnd, CB_LIMITTEXT, 0, 0);
            SetWindowTextW(hwnd, Wide(control.text, item));
        }
        break;
    }
    case Kind::ListView: {
        ListView_SetExtendedListViewStyle(hwnd, LVS_EX_GRIDLINES | LVS_EX_TRACKSELECT | LVS_EX_ONECLICKACTIVATE
                                                    | LVS_EX_UNDERLINEHOT);
        std::wstring header;
        for (size_t column = 0; column < control.items.size(); ++column) {
            LVCOLUMNW lvColumn{};
            lvColumn.mask = LVCF_FMT | LVCF_TEXT | LVCF_WIDTH;
            lvColumn.fmt = LVCFMT_LEFT;
            lvColumn.cx = Scale(column < control.widths.size() ? control.widths[column] : 100);
            lvColumn.pszText = const_cast<wchar_t*>(Wide(control.items[column], header));
            ListView_InsertColumn(hwnd, static_cast<int>(column), &lvColumn);
        }
        break;
    }
    default:
        break;
    }
    return hwnd;
}

// Tab and Shift+Tab follow the order of the controls among their siblings,
// and so does painting: the focus order first, then labels, then the group
// boxes from the innermost out, so frames lie under what they hold.
void MainWindow::ArrangeZOrder() {
    std::vector<HWND> order;
    for (std::u16string_view name : FocusOrder()) {
        if (const Entry* entry = Find(name); entry && entry->hwnd)
            order.push_back(entry->hwnd);
    }
    for (const Entry& entry : entries_) {
        if (entry.hwnd && entry.form->kind != Kind::GroupBox && entry.form->kind != Kind::Tab
            && std::find(order.begin(), order.end(), entry.hwnd) == order.end() && entry.page >= 0)
            order.push_back(entry.hwnd);
    }
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->hwnd && it->form->kind == Kind::GroupBox)
            order.push_back(it->hwnd);
    }
    for (HWND hwnd : order)
        SetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Screen readers ask each control for its name: the grid's boxes, the combo
// boxes, 编辑框28 and the list answer the form's; the tab control answers its
// tabs by their titles.
void MainWindow::NameForAssistiveTechnology() {
    for (const AccessibleName& accessible : AccessibleNames()) {
        if (const Entry* entry = Find(accessible.control); entry && entry->hwnd)
            SetAccessibleName(entry->hwnd, accessible.name);
    }
    MakePageTabsAccessible(tabs_);
}

MainWindow::Entry* MainWindow::Find(std::u16string_view name) {
    auto it = byName_.find(std::u16string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

const MainWindow::Entry* MainWindow::Find(std::u16string_view name) const {
    auto it = byName_.find(std::u16string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

MainWindow::Entry& MainWindow::Require(std::u16string_view name, std::initializer_list<Kind> kinds, const char* what) {
    Entry* entry = Find(name);
    if (!entry || std::find(kinds.begin(), kinds.end(), entry->form->kind) == kinds.end()
        || (entry->form->kind != Kind::Timer && entry->hwnd == nullptr) || (entry->form->kind == Kind::Tab && entry->page >= 0))
        ProgrammingError(name, what);
    return *entry;
}

const MainWindow::Entry& MainWindow::Require(std::u16string_view name, std::initializer_list<Kind> kinds,
                                             const char* what) const {
    return const_cast<MainWindow*>(this)->Require(name, kinds, what);
}

HWND MainWindow::Control(std::u16string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->hwnd : nullptr;
}

bool MainWindow::Has(std::u16string_view name, Kind kind) const {
    const Entry* entry = Find(name);
    return entry && entry->form->kind == kind && !(kind == Kind::Tab && entry->page >= 0);
}

void MainWindow::OnClick(std::u16string_view button, Routine routine) {
    Require(button, {Kind::Button}, "button").routine = std::move(routine);
}

void MainWindow::OnTick(std::u16string_view timer, Routine routine) {
    Require(timer, {Kind::Timer}, "timer").routine = std::move(routine);
}

MainWindow::Routine MainWindow::BoundRoutine(std::u16string_view control) const {
    const Entry* entry = Find(control);
    return entry ? entry->routine : Routine();
}

// ---------------------------------------------------------------- showing and pages

void MainWindow::Show() {
    RECT frame{};
    GetWindowRect(window_, &frame);
    // Integer division truncates toward zero, as the placement rule wants.
    const int left = (GetSystemMetrics(SM_CXSCREEN) - Scale(kWindowOuterSize.width)) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - Scale(kWindowOuterSize.height)) / 2;
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Painted by the loop, not here: the load timer is already running, and
    // its tick messages go before the paint of each control instead of
    // waiting for the whole window.
    ShowWindow(window_, SW_SHOWNORMAL);
}

int MainWindow::CurrentPage() const {
    return TabCtrl_GetCurSel(tabs_);
}

void MainWindow::SelectPage(int index) {
    TabCtrl_SetCurSel(tabs_, index);
    ShowPage(index);
}

void MainWindow::ShowPage(int index) {
    // Show the picked page first, so the focus has somewhere to go when the
    // page that held it disappears.
    ShowWindow(pages_.at(static_cast<size_t>(index)), SW_SHOW);
    for (size_t page = 0; page < pages_.size(); ++page) {
        if (static_cast<int>(page) != index)
            ShowWindow(pages_[page], SW_HIDE);
    }
    FocusFirstControlOnPage(index);
}

// Turns `step` pages on, as a click on that page's tab does, wrapping at both
// ends or stopping there; a screen reader hears the tab picked.
void MainWindow::TurnPage(int step, bool wrap) {
    const int count = static_cast<int>(pages_.size());
    const int index = wrap ? ((CurrentPage() + step) % count + count) % count : CurrentPage() + step;
    if (index < 0 || index >= count || index == CurrentPage())
        return;
    // An open drop-down closes first, as it does when a click goes elsewhere.
    if (HWND combo = ComboBoxOf(GetFocus()); combo && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    TabCtrl_SetCurSel(tabs_, index);
    AnnouncePageTabSelected(tabs_);
    ShowPage(index);
}

void MainWindow::FocusFirstControlOnPage(int index) {
    for (std::u16string_view name : FocusOrder()) {
        const Entry* entry = Find(name);
        if (entry && entry->hwnd && entry->page == index && IsWindowVisible(entry->hwnd) && IsWindowEnabled(entry->hwnd)) {
            SetFocus(entry->hwnd);
            return;
        }
    }
    // A page without controls: the tab strip has the keys (its arrows turn
    // the pages), and a screen reader hears the selected tab. Tab never
    // brings the focus there: the strip is no tab stop.
    if (GetFocus() == tabs_)
        AnnouncePageTabFocused(tabs_);
    else
        SetFocus(tabs_);
}

void MainWindow::Close() {
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------- texts

std::string MainWindow::Text(std::u16string_view control) const {
    const Entry& entry = Require(control, {Kind::EditBox, Kind::MultiLineEdit, Kind::Label, Kind::TransLabel},
                                 "edit box or label");
    const std::wstring shown = WindowText(entry.hwnd);
    if (entry.hasWritten && shown == entry.shown)
        return entry.written;
    return EncodeText(shown);
}

void MainWindow::SetText(std::u16string_view control, std::string_view text) {
    Entry& entry = Require(control, {Kind::EditBox, Kind::MultiLineEdit, Kind::Label, Kind::TransLabel},
                           "edit box or label");
    const std::string_view bytes = values::Terminated(text);
    SetWindowTextW(entry.hwnd, DecodeText(bytes).c_str());
    entry.written.assign(bytes);
    entry.shown = WindowText(entry.hwnd);
    entry.hasWritten = true;
}

void MainWindow::AppendText(std::u16string_view control, std::string_view text) {
    Entry& entry = Require(control, {Kind::EditBox, Kind::MultiLineEdit}, "edit box");
    const std::string before = Text(control);
    const std::string_view bytes = values::Terminated(text);
    const int length = GetWindowTextLengthW(entry.hwnd);
    SendMessageW(entry.hwnd, EM_SETSEL, static_cast<WPARAM>(length), static_cast<LPARAM>(length));
    SendMessageW(entry.hwnd, EM_SCROLLCARET, 0, 0);
    // FALSE: the insertion cannot be undone.
    SendMessageW(entry.hwnd, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(DecodeText(bytes).c_str()));
    entry.written = before;
    entry.written += bytes;
    entry.shown = WindowText(entry.hwnd);
    entry.hasWritten = true;
}

void MainWindow::HoldRedraw(HWND control) {
    if (std::find(redrawHeld_.begin(), redrawHeld_.end(), control) != redrawHeld_.end())
        return;
    // A list view with its drawing on updates its scroll bars and works out
    // what to paint again for every row and cell: half of the loading run's
    // last tick under Wine.
    SendMessageW(control, WM_SETREDRAW, FALSE, 0);
    redrawHeld_.push_back(control);
    if (redrawHeld_.size() == 1)
        PostMessageW(window_, kRedrawMessage, 0, 0);
}

// ---------------------------------------------------------------- timers

void MainWindow::SetTimerPeriod(std::u16string_view timer, int32_t period) {
    Entry& entry = Require(timer, {Kind::Timer}, "timer");
    const int64_t now = NowNs();
    switch (entry.rules.SetPeriod(period, now)) {
    case TimerRules::Change::None:
        return;
    case TimerRules::Change::Stop:
        StopTickSource(entry);
        break;
    case TimerRules::Change::Restart:
        StopTickSource(entry);
        break;
    }
    UpdateTimerResolution();
    if (entry.rules.Running())
        StartTickSource(entry);
}

int32_t MainWindow::TimerPeriod(std::u16string_view timer) const {
    return Require(timer, {Kind::Timer}, "timer").rules.Period();
}

// The window's own timers (SetTimer) cannot serve: a timer message comes a
// millisecond or two late and the system schedules the next one from then, so
// a 10 ms timer would tick every 12 ms. A timer of the timer queue is set for
// each tick from the rules' schedule; its thread only posts a message, and the
// rules decide on the window's thread which messages become ticks.
void MainWindow::StartTickSource(Entry& timer) {
    auto source = std::make_unique<TickSource>();
    source->window = window_;
    // A fresh id for every start: a tick message the old clock left in the
    // queue is recognised and dropped.
    const size_t index = static_cast<size_t>(&timer - entries_.data());
    timer.generation = (timer.generation + 1) & 0xFFFF;
    source->id = ((index + 1) << 16) | timer.generation;
    const DWORD interval = static_cast<DWORD>(timer.rules.NativeIntervalMs());
    if (!CreateTimerQueueTimer(&source->handle, nullptr, &MainWindow::PostTick, source.get(),
                               TimerDelayMs(timer.rules.NextDueNs(), NowNs()), interval, WT_EXECUTEINTIMERTHREAD))
        values::FatalError("a timer cannot be started");
    timer.source = std::move(source);
}

DWORD MainWindow::TimerDelayMs(int64_t dueNs, int64_t nowNs) {
    const int64_t wait = dueNs - kLeadNs - nowNs;
    return wait > 0 ? static_cast<DWORD>(wait / 1'000'000) : 0;
}

// Sets the clock of the running timer `id` for the next tick the rules
// allow. It stays periodic, so a tick message keeps coming every interval
// even if it is not set again.
void MainWindow::SetTickSource(UINT_PTR id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.source && e.source->id == id; });
    if (it == entries_.end())
        return;  // stopped or started anew meanwhile
    ChangeTimerQueueTimer(nullptr, it->source->handle, TimerDelayMs(it->rules.NextDueNs(), NowNs()),
                          static_cast<ULONG>(it->rules.NativeIntervalMs()));
}

void MainWindow::StopTickSource(Entry& timer) {
    if (!timer.source)
        return;
    // Waits for a callback that is running to finish, so the source outlives it.
    DeleteTimerQueueTimer(nullptr, timer.source->handle, INVALID_HANDLE_VALUE);
    timer.source.reset();
}

VOID CALLBACK MainWindow::PostTick(PVOID context, BOOLEAN) {
    auto* source = static_cast<TickSource*>(context);
    // At most one tick message waits in the queue: ticks never pile up.
    if (!source->posted.exchange(true))
        PostMessageW(source->window, kTickMessage, source->id, 0);
}

void MainWindow::OnTimer(UINT_PTR id) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [id](const Entry& e) { return e.source && e.source->id == id; });
    if (it == entries_.end())
        return;  // left over from a timer since stopped or restarted
    Entry& timer = *it;
    timer.source->posted = false;  // from here on, the next tick may be posted
    int64_t now = NowNs();
    TimerRules::Decision decision = timer.rules.OnFired(now);
    if (decision.what == TimerRules::Decision::Hold && decision.holdNs <= kLongestHoldNs) {
        // Due within a moment: waiting for another timer message would add the
        // system's timer granularity to this tick.
        while (decision.what == TimerRules::Decision::Hold) {
            Sleep(0);
            now = NowNs();
            decision = timer.rules.OnFired(now);
        }
    }
    switch (decision.what) {
    case TimerRules::Decision::Drop:
        return;
    case TimerRules::Decision::Hold:
        SetTickSource(id);  // too early: the clock is set for the tick
        return;
    case TimerRules::Decision::Deliver: {
        Routine routine = timer.routine;  // a copy: the routine may open a message box and nest
        // The tick's moment is the start of its routine.
        timer.rules.Delivered(NowNs());
        if (routine)
            routine();
        // Set once the routine is over, in the window if it still stands:
        // setting the clock takes a moment under Wine, which must not come
        // between the tick's moment and its routine. Meanwhile the clock runs
        // on at its interval, so a routine that runs long finds one tick
        // message waiting after it, never more.
        if (MainWindow* window = Instance())
            window->SetTickSource(id);
        return;
    }
    }
}

void MainWindow::UpdateTimerResolution() {
    bool fine = false;
    for (const Entry& entry : entries_) {
        if (entry.form->kind == Kind::Timer && entry.rules.Running() && entry.rules.NativeIntervalMs() <= kFineTimerIntervalMs)
            fine = true;
    }
    if (fine == fineTimerResolution_)
        return;
    fineTimerResolution_ = fine;
    if (fine)
        timeBeginPeriod(kFineTimerResolutionMs);
    else
        timeEndPeriod(kFineTimerResolutionMs);
}

void MainWindow::StopAllTimers() {
    for (Entry& entry : entries_) {
        if (entry.form->kind != Kind::Timer)
            continue;
        (void)entry.rules.SetPeriod(0, NowNs());
        StopTickSource(entry);
    }
    UpdateTimerResolution();
}

// ---------------------------------------------------------------- the keyboard

LRESULT CALLBACK MainWindow::FocusHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_SETFOCUS) {
        HWND gaining = reinterpret_cast<HWND>(wParam);
        if (MainWindow* window = Instance(); window && gaining && IsChild(window->window_, gaining)) {
            // A control of a page not on screen never takes the focus: the
            // list, which selects the row the pointer rests on, asks for it
            // a moment later, when its page may have been left meanwhile.
            for (HWND page : window->pages_) {
                if (IsChild(page, gaining) && !(GetWindowLongW(page, GWL_STYLE) & WS_VISIBLE))
                    return 1;
            }
            window->lastFocus_ = gaining;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Back in the window: the focus returns where it was, at first to 编辑框1. A
// control since hidden (its page left) leaves it with the window.
void MainWindow::RestoreFocus() {
    HWND target = lastFocus_ && IsWindow(lastFocus_) && IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)
                      ? lastFocus_
                      : nullptr;
    if (!target && !lastFocus_) {
        const Entry* first = Find(FocusOrder().front());
        target = first && IsWindowVisible(first->hwnd) ? first->hwnd : nullptr;
    }
    if (target)
        SetFocus(target);
    else if (GetFocus() != window_)
        SetFocus(window_);
}

void MainWindow::ReturnKeyboard(HWND active, HWND focus) {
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

// ---------------------------------------------------------------- messages

bool MainWindow::PreTranslate(MSG& message) {
    if (!g_window || (message.hwnd != g_window && !IsChild(g_window, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) {
        const WPARAM key = message.wParam;
        HWND focus = GetFocus();
        if (key == VK_ESCAPE) {
            // Closes the window from any control, as the close box does.
            PostMessageW(g_window, WM_CLOSE, 0, 0);
            return true;
        }
        if (message.message == WM_KEYDOWN && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
            // Ctrl+Tab and Ctrl+PageDown turn to the next page, Ctrl+Shift+Tab
            // and Ctrl+PageUp to the one before, from any control.
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            const int step = key == VK_TAB ? (shift ? -1 : 1)
                             : key == VK_NEXT && !shift ? 1
                             : key == VK_PRIOR && !shift ? -1
                                                         : 0;
            if (step != 0) {
                if (MainWindow* window = Instance())
                    window->TurnPage(step, true);
                return true;
            }
        }
        if (key == VK_RETURN) {
            // Enter presses no button and moves no focus; an open drop-down
            // still takes it to pick its item.
            HWND combo = ComboBoxOf(focus);
            if (combo && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            return true;
        }
        if ((key == VK_LEFT || key == VK_RIGHT) && message.message == WM_KEYDOWN && Instance()
            && focus == Instance()->tabs_) {
            // On the tab strip Left and Right pick the tab before or after,
            // up to the ends, as the tab control's own keys do. Its own
            // handling is not used: Wine's then leaves the tab it left marked
            // pressed, and a click on that tab later does nothing.
            Instance()->TurnPage(key == VK_LEFT ? -1 : 1, false);
            return true;
        }
        if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
            // The arrows act inside a control; they never move the focus to another.
            TranslateMessage(&message);
            DispatchMessageW(&message);
            return true;
        }
    }
    return IsDialogMessageW(g_window, &message) != FALSE;
}

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (g_window == hwnd)
            g_window = nullptr;
        delete window;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->Handle(message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::PageProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
    case WM_NOTIFY:
        // A page only holds controls: their notifications go to the window.
        return g_window ? SendMessageW(g_window, message, wParam, lParam) : 0;
    case WM_CTLCOLORSTATIC: {
        // Labels and group box frames have no background of their own.
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void MainWindow::OnCommand(HWND control, int code) {
    if (code != BN_CLICKED || !control)
        return;
    for (Entry& entry : entries_) {
        if (entry.hwnd == control && entry.form->kind == Kind::Button) {
            if (entry.routine) {
                Routine routine = entry.routine;  // the routine may open a message box and nest
                routine();
            }
            return;
        }
    }
}

LRESULT MainWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            return 0;
        }
        OnCommand(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE)
            ShowPage(TabCtrl_GetCurSel(tabs_));
        return 0;  // header clicks, hover and activation in the list run nothing
    }
    case kTickMessage:
        OnTimer(wParam);
        return 0;
    case kRedrawMessage:
        for (HWND control : redrawHeld_) {
            SendMessageW(control, WM_SETREDRAW, TRUE, 0);
            RedrawWindow(control, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
        }
        redrawHeld_.clear();
        return 0;
    case WM_SIZE:
        // Restored while it stayed active, the window gets no focus from the
        // system: it goes back where it was.
        if (wParam == SIZE_RESTORED && GetActiveWindow() == window_ && !GetFocus())
            RestoreFocus();
        return 0;
    case WM_SETFOCUS:
        // The system gives the focus to the window when it becomes active.
        RestoreFocus();
        return 0;
    case WM_CLOSE:
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        // The window's timers end with it: no tick reaches a routine after the close.
        StopAllTimers();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace ui::win32
