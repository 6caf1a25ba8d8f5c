#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <string>

#include "ui/win32/accessibility.h"
#include "ui/win32/window_class.h"
#include "ui/window_rules.h"

namespace ui::win32 {

namespace {

// The window the control services act on, which they have no handle to find
// it by: set with the window's first message and cleared with its last. The
// window procedure, the focus hook and the loop's pre-translation find their
// window from the handle they are given instead.
MainWindow* g_serving = nullptr;

static_assert(ReportListView::kResumeRedrawMessage != FormTimer::kTickMessage);

}  // namespace

// ---------------------------------------------------------------- building

// In steps: the frame, hidden; every control on it; their names for
// assistive technology; and last the keyboard, which from then on follows
// every move of the focus.
MainWindow* MainWindow::Build(HINSTANCE instance) {
    auto* window = new MainWindow;
    if (!window->CreateFrame(instance)) {
        delete window;
        return nullptr;
    }
    window->ownedByHandle_ = true;
    if (!window->CreateControls(instance)) {
        DestroyWindow(window->window_);
        return nullptr;
    }
    window->NameForAssistiveTechnology();
    window->keyboard_.FollowFocus(window->window_);
    window->built_ = true;
    return window;
}

MainWindow::~MainWindow() {
    if (font_)
        DeleteObject(font_);
}

MainWindow* MainWindow::Instance() {
    return g_serving;
}

MainWindow* MainWindow::Of(HWND hwnd) {
    HWND root = hwnd ? GetAncestor(hwnd, GA_ROOT) : nullptr;
    if (!root || reinterpret_cast<WNDPROC>(GetWindowLongPtrW(root, GWLP_WNDPROC)) != &WindowProc)
        return nullptr;
    return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

bool MainWindow::CreateFrame(HINSTANCE instance) {
    const wchar_t* windowClass = MainWindowClass(instance, WindowProc);
    if (!windowClass)
        return false;
    dpi_ = ScreenDpi();
    font_ = CreateDefaultGuiFont();
    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    constexpr DWORD kExStyle = WS_EX_CONTROLPARENT;
    RECT frame{0, 0, Scale(kClientSize.width), Scale(kClientSize.height)};
    AdjustWindowRectEx(&frame, kStyle, FALSE, kExStyle);
    const std::wstring title(kWindowTitle.begin(), kWindowTitle.end());
    // `this` comes to the window procedure with the creation's first message.
    return CreateWindowExW(kExStyle, windowClass, title.c_str(), kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, this)
           != nullptr;
}

bool MainWindow::CreateControls(HINSTANCE instance) {
    ControlSite site;
    site.instance = instance;
    site.parent = window_;
    site.font = font_;
    site.dpi = dpi_;
    return controls_.Create(site);
}

// Screen readers ask each control for its name: the grid's boxes, the combo
// boxes, 编辑框28 and the list answer the form's; the tab control answers its
// tabs by their titles.
void MainWindow::NameForAssistiveTechnology() {
    for (const AccessibleName& accessible : AccessibleNames()) {
        if (HWND control = controls_.Hwnd(accessible.control))
            SetAccessibleName(control, accessible.name);
    }
    MakePageTabsAccessible(controls_.Tabs().Hwnd());
}

// ---------------------------------------------------------------- routines and timers

void MainWindow::OnClick(std::u16string_view button, Routine routine) {
    controls_.ButtonNamed(button).OnClick(std::move(routine));
}

void MainWindow::OnTick(std::u16string_view timer, Routine routine) {
    controls_.TimerNamed(timer).OnTick(std::move(routine));
}

MainWindow::Routine MainWindow::BoundRoutine(std::u16string_view control) const {
    const FormControl* form = controls_.FormControlNamed(control);
    if (form && form->kind == Kind::Timer)
        return controls_.TimerNamed(control).BoundRoutine();
    if (form && form->kind == Kind::Button)
        return controls_.ButtonNamed(control).BoundRoutine();
    return {};
}

int32_t MainWindow::TimerPeriod(std::u16string_view timer) const {
    return controls_.TimerNamed(timer).Period();
}

int64_t MainWindow::TimerLastTickNs(std::u16string_view timer) const {
    return controls_.TimerNamed(timer).LastTickNs();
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
    return controls_.Tabs().Current();
}

void MainWindow::SelectPage(int index) {
    controls_.Tabs().SetCurrent(index);
    keyboard_.ShowPage(index);
}

void MainWindow::Close() {
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

// ---------------------------------------------------------------- the loop

bool MainWindow::PreTranslate(MSG& message) {
    MainWindow* window = Of(message.hwnd);
    if (!window || !window->built_)
        return false;
    if (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN)
        return window->keyboard_.OnKey(message);
    return IsDialogMessageW(window->window_, &message) != FALSE;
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

// ---------------------------------------------------------------- messages

LRESULT CALLBACK MainWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<MainWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->window_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
        g_serving = created;
    }
    auto* window = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!window)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        if (g_serving == window)
            g_serving = nullptr;
        if (window->ownedByHandle_)
            delete window;
        else
            window->window_ = nullptr;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    return window->OnMessage(message, wParam, lParam);
}

LRESULT MainWindow::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!built_)  // a control is being made: nothing it says runs anything
        return DefWindowProcW(window_, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        if (lParam == 0 && LOWORD(wParam) == IDCANCEL) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
            return 0;
        }
        // A button's click names it by its id.
        if (PushButton* button = controls_.ButtonWithId(LOWORD(wParam));
            button && HIWORD(wParam) == BN_CLICKED && button->Hwnd() == reinterpret_cast<HWND>(lParam))
            button->Clicked();
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        const PageTabs& tabs = controls_.Tabs();
        if (header->hwndFrom == tabs.Hwnd() && header->code == TCN_SELCHANGE)
            keyboard_.ShowPage(tabs.Current());
        return 0;  // header clicks, hover and activation in the list run nothing
    }
    case FormTimer::kTickMessage:
        controls_.Timers().OnTickMessage(wParam);
        return 0;
    case ReportListView::kResumeRedrawMessage:
        if (ReportListView* list = controls_.ListWithId(static_cast<int>(wParam)))
            list->ResumeRedraw();
        return 0;
    case WM_SIZE:
        // Restored while it stayed active, the window gets no focus from the
        // system: it goes back where it was.
        if (wParam == SIZE_RESTORED && GetActiveWindow() == window_ && !GetFocus())
            keyboard_.RestoreFocus();
        return 0;
    case WM_SETFOCUS:
        // The system gives the focus to the window when it becomes active.
        keyboard_.RestoreFocus();
        return 0;
    case WM_CLOSE:
        DestroyWindow(window_);
        return 0;
    case WM_DESTROY:
        // The window's timers end with it: no tick reaches a routine after the close.
        controls_.Timers().StopAll();
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

}  // namespace ui::win32
