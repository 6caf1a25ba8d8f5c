#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "ui/win32/accessibility.h"
#include "ui/window_rules.h"
#include "values/text.h"

namespace ui::win32 {

namespace {

constexpr wchar_t kWindowClass[] = L"QorvaneSeoMainWindow";
constexpr int kFirstControlId = 100;  // above IDOK and IDCANCEL, which the dialog manager sends
constexpr UINT kRedrawMessage = WM_APP + 2;
static_assert(kRedrawMessage != FormTimer::kTickMessage);

HWND g_window = nullptr;

[[noreturn]] void ProgrammingError(std::u16string_view name, const char* what) {
    std::string narrow;
    for (char16_t c : name)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    values::FatalError("the main window has no " + std::string(what) + " named " + narrow);
}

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
    const std::wstring title(kWindowTitle.begin(), kWindowTitle.end());
    window_ = CreateWindowExW(kExStyle, kWindowClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                              frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this);
    if (!window_)
        return false;
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    g_window = window_;

    // One device context for measuring the labels' captions: fetching each
    // label's own costs round trips to the window server under Wine.
    HDC measure = CreateCompatibleDC(nullptr);
    HGDIOBJ measureOld = measure ? SelectObject(measure, font_) : nullptr;
    struct MeasureRelease {
        HDC dc;
        HGDIOBJ old;
        ~MeasureRelease() {
            if (dc) {
                SelectObject(dc, old);
                DeleteDC(dc);
            }
        }
    } measureRelease{measure, measureOld};

    const std::span<const FormControl> form = FormControls();
    entries_.resize(form.size());
    for (size_t index = 0; index < form.size(); ++index) {
        Entry& entry = entries_[index];
        entry.form = &form[index];
        entry.page = PageOf(form[index].name).value_or(-1);
        // The timers in the form's order: it numbers them.
        if (form[index].kind == Kind::Timer)
            entry.timer = &timers_.Add(window_);
    }
    for (size_t index : CreationOrder(form)) {
        Entry& entry = entries_[index];
        const FormControl& control = *entry.form;
        // In the tab control's coordinates, which are the window's client
        // coordinates: the tab control sits at 0, 0.
        const Rect place = PlaceInWindow(control.name).value_or(control.place);
        ControlSite site;
        site.instance = instance;
        site.parent = window_;
        site.place = RECT{Scale(place.left), Scale(place.top), Scale(place.left + place.width),
                          Scale(place.top + place.height)};
        site.id = kFirstControlId + static_cast<int>(index);
        site.font = font_;
        site.measure = measure;
        site.dpi = dpi_;
        if (entry.page >= 0) {
            if (!tabs_)
                return false;
            site.parent = pages_.at(static_cast<size_t>(entry.page));
            const POINT pageOrigin = tabs_->PageOrigin();
            OffsetRect(&site.place, -pageOrigin.x, -pageOrigin.y);
        }
        entry.control = NativeControl::Create(control, site);
        if (!entry.control)
            return false;
        entry.hwnd = entry.control->Hwnd();
        if (control.kind == Kind::Tab) {
            tabs_ = static_cast<PageTabs*>(entry.control.get());
            pages_ = tabs_->Pages();
        }
    }
    for (size_t index = 0; index < entries_.size(); ++index)
        byName_[std::u16string(entries_[index].form->name)] = index;
    for (size_t index = 0; index < pages_.size(); ++index) {
        Entry page;
        page.form = &tabs_->Form();
        page.hwnd = pages_[index];
        page.page = static_cast<int>(index);
        byName_[PageName(page.form->name, static_cast<int>(index))] = entries_.size();
        entries_.push_back(std::move(page));
    }

    NameForAssistiveTechnology();
    // Every move of the focus on this thread passes here first. The window
    // cannot ask where the focus was when it loses the keyboard: minimising
    // takes the focus away before it says so. Set once the controls exist:
    // under Wine each event a hook sees costs a round trip to the server,
    // and every control created is one.
    focusHook_ = SetWindowsHookExW(WH_CBT, FocusHook, nullptr, GetCurrentThreadId());
    return true;
}

// Tab and Shift+Tab follow the order of the controls among their siblings,
// and so does painting: the focus order first, then labels, then the group
// boxes from the innermost out, so frames lie under what they hold. A new
// window goes below its siblings, so creating the controls in this order
// gives it, without moving each afterwards (under Wine a move is a round trip
// to the window server for every control). First, above them, what the
// window holds outside the pages: the tab control, which holds the pages.
// The timers have no window.
std::vector<size_t> MainWindow::CreationOrder(std::span<const FormControl> form) {
    std::vector<size_t> order;
    const auto add = [&](size_t index) {
        if (form[index].kind != Kind::Timer && std::find(order.begin(), order.end(), index) == order.end())
            order.push_back(index);
    };
    const auto inFocusOrder = [](std::u16string_view name) {
        const auto names = FocusOrder();
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    for (size_t index = 0; index < form.size(); ++index) {
        if (form[index].kind == Kind::Tab
            || (form[index].kind != Kind::GroupBox && !PageOf(form[index].name) && !inFocusOrder(form[index].name)))
            add(index);
    }
    for (std::u16string_view name : FocusOrder()) {
        for (size_t index = 0; index < form.size(); ++index) {
            if (form[index].name == name)
                add(index);
        }
    }
    for (size_t index = 0; index < form.size(); ++index) {
        if (form[index].kind != Kind::GroupBox && PageOf(form[index].name).has_value())
            add(index);
    }
    for (size_t index = form.size(); index-- > 0;) {
        if (form[index].kind == Kind::GroupBox)
            add(index);
    }
    return order;
}

// Screen readers ask each control for its name: the grid's boxes, the combo
// boxes, 编辑框28 and the list answer the form's; the tab control answers its
// tabs by their titles.
void MainWindow::NameForAssistiveTechnology() {
    for (const AccessibleName& accessible : AccessibleNames()) {
        if (const Entry* entry = Find(accessible.control); entry && entry->hwnd)
            SetAccessibleName(entry->hwnd, accessible.name);
    }
    MakePageTabsAccessible(tabs_->Hwnd());
}

MainWindow::Entry* MainWindow::Find(std::u16string_view name) {
    auto it = byName_.find(std::u16string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

const MainWindow::Entry* MainWindow::Find(std::u16string_view name) const {
    auto it = byName_.find(std::u16string(name));
    return it == byName_.end() ? nullptr : &entries_[it->second];
}

template <class T>
T& MainWindow::Require(std::u16string_view name, std::initializer_list<Kind> kinds, const char* what) const {
    const Entry* entry = Find(name);
    if (!entry || !entry->control || std::find(kinds.begin(), kinds.end(), entry->form->kind) == kinds.end())
        ProgrammingError(name, what);
    return static_cast<T&>(*entry->control);
}

FormTimer& MainWindow::RequireTimer(std::u16string_view name) const {
    const Entry* entry = Find(name);
    if (!entry || !entry->timer)
        ProgrammingError(name, "timer");
    return *entry->timer;
}

HWND MainWindow::Control(std::u16string_view name) const {
    const Entry* entry = Find(name);
    return entry ? entry->hwnd : nullptr;
}

bool MainWindow::Has(std::u16string_view name, Kind kind) const {
    const Entry* entry = Find(name);
    // A page is named after the tab control, but is not one.
    return entry && entry->form->kind == kind && (entry->control || entry->timer);
}

void MainWindow::OnClick(std::u16string_view button, Routine routine) {
    Require<PushButton>(button, {Kind::Button}, "button").OnClick(std::move(routine));
}

void MainWindow::OnTick(std::u16string_view timer, Routine routine) {
    RequireTimer(timer).OnTick(std::move(routine));
}

MainWindow::Routine MainWindow::BoundRoutine(std::u16string_view control) const {
    const Entry* entry = Find(control);
    if (entry && entry->timer)
        return entry->timer->BoundRoutine();
    if (entry && entry->control && entry->form->kind == Kind::Button)
        return static_cast<const PushButton&>(*entry->control).BoundRoutine();
    return {};
}

// ---------------------------------------------------------------- showing and pages

void MainWindow::Show() {
    const Point place = CentredFrame({0, 0}, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                                     {Scale(kWindowOuterSize.width), Scale(kWindowOuterSize.height)});
    SetWindowPos(window_, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Painted by the loop, not here: the load timer is already running, and
    // its tick messages go before the paint of each control instead of
    // waiting for the whole window.
    ShowWindow(window_, SW_SHOWNORMAL);
}

int MainWindow::CurrentPage() const {
    return tabs_->Current();
}

void MainWindow::SelectPage(int index) {
    tabs_->SetCurrent(index);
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
    const int index = PageAfterStep(CurrentPage(), step, static_cast<int>(pages_.size()), wrap);
    if (index == CurrentPage())
        return;
    // An open drop-down closes first, as it does when a click goes elsewhere.
    if (HWND combo = ComboBoxOf(GetFocus()); combo && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0))
        SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
    tabs_->SetCurrent(index);
    AnnouncePageTabSelected(tabs_->Hwnd());
    ShowPage(index);
}

void MainWindow::FocusFirstControlOnPage(int index) {
    if (const Entry* first = Find(FirstFocusOnPage(index)); first && first->hwnd) {
        SetFocus(first->hwnd);
        return;
    }
    // A page without controls: the tab strip has the keys (its arrows turn
    // the pages), and a screen reader hears the selected tab. Tab never
    // brings the focus there: the strip is no tab stop.
    if (GetFocus() == tabs_->Hwnd())
        AnnouncePageTabFocused(tabs_->Hwnd());
    else
        SetFocus(tabs_->Hwnd());
}

void MainWindow::Close() {
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------- texts

std::string MainWindow::Text(std::u16string_view control) const {
    return Require<TextControl>(control, {Kind::EditBox, Kind::MultiLineEdit, Kind::Label, Kind::TransLabel},
                                "edit box or label")
        .Text();
}

void MainWindow::SetText(std::u16string_view control, std::string_view text) {
    Require<TextControl>(control, {Kind::EditBox, Kind::MultiLineEdit, Kind::Label, Kind::TransLabel},
                         "edit box or label")
        .SetText(text);
}

void MainWindow::AppendText(std::u16string_view control, std::string_view text) {
    Require<EditControl>(control, {Kind::EditBox, Kind::MultiLineEdit}, "edit box").AppendText(text);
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
    RequireTimer(timer).SetPeriod(period);
}

int32_t MainWindow::TimerPeriod(std::u16string_view timer) const {
    return RequireTimer(timer).Period();
}

int64_t MainWindow::TimerLastTickNs(std::u16string_view timer) const {
    return RequireTimer(timer).LastTickNs();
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
    MainWindow* window = Instance();
    if (window && (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN))
        return window->OnKey(message);
    return IsDialogMessageW(g_window, &message) != FALSE;
}

void MainWindow::Deliver(MSG& message) {
    if (!PreTranslate(message)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void MainWindow::DeliverWaiting() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message != WM_QUIT)
            Deliver(message);
    }
}

KeyContext MainWindow::FocusContext() const {
    KeyContext context;
    HWND focus = GetFocus();
    // The control of the form that holds the focus: itself, or the combo box
    // around its field.
    for (HWND at = focus; at && at != window_; at = GetParent(at)) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [&](const Entry& entry) { return entry.hwnd == at && entry.control; });
        if (it != entries_.end()) {
            context.focused = it->form->kind;
            break;
        }
    }
    HWND combo = ComboBoxOf(focus);
    context.dropDownOpen = combo && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0);
    return context;
}

bool MainWindow::OnKey(MSG& message) {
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
        // the focus order (CreationOrder).
        return IsDialogMessageW(window_, &message) != FALSE;
    default:
        // Straight to the control, a button pressing itself at Space: the
        // dialog manager would move the focus at the arrows.
        TranslateMessage(&message);
        DispatchMessageW(&message);
        return true;
    }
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
    return window->OnMessage(message, wParam, lParam);
}

void MainWindow::OnCommand(HWND control, int code) {
    if (code != BN_CLICKED || !control)
        return;
    for (Entry& entry : entries_) {
        if (entry.hwnd == control && entry.form->kind == Kind::Button) {
            static_cast<PushButton&>(*entry.control).Clicked();
            return;
        }
    }
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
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
        if (header->hwndFrom == tabs_->Hwnd() && header->code == TCN_SELCHANGE)
            ShowPage(tabs_->Current());
        return 0;  // header clicks, hover and activation in the list run nothing
    }
    case FormTimer::kTickMessage:
        timers_.OnTickMessage(wParam);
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
        timers_.StopAll();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace ui::win32
