// A bare Win32 window of the program's size, with nothing in it: the
// yardstick for the program's start-up time and memory. With the argument
// "label" it holds one label of Chinese text in the system's message font,
// for reference: what the first Chinese text alone costs. With "form" it is
// the program's window in miniature, the floor its start-up and memory are
// held to: one control of each kind the program's first page shows, with
// Chinese text in the message font: a tab control of two pages, and on the
// first a label, an edit box with the focus, a push button, a drop-down list
// and a report list with two columns.
#include <windows.h>
#include <commctrl.h>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    if (message == WM_KEYDOWN && wParam == VK_ESCAPE) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"BareWindow";
    RegisterClassW(&windowClass);
    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, 720, 448};
    AdjustWindowRect(&frame, kStyle, FALSE);
    HWND window = CreateWindowW(L"BareWindow", L"bare window", kStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
    const bool form = lstrcmpW(arguments, L"form") == 0;
    HWND edit = nullptr;
    if (form || lstrcmpW(arguments, L"label") == 0) {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof metrics;
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
        const auto font = reinterpret_cast<WPARAM>(CreateFontIndirectW(&metrics.lfMessageFont));
        const auto add = [&](DWORD exStyle, const wchar_t* windowClass, const wchar_t* text, DWORD style, int top,
                             int height) {
            HWND control = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | WS_VISIBLE | style, 16, top, 300, height,
                                           window, nullptr, instance, nullptr);
            SendMessageW(control, WM_SETFONT, font, FALSE);
            return control;
        };
        if (form) {
            INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES | ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
            InitCommonControlsEx(&classes);
            HWND tabs = CreateWindowExW(WS_EX_CONTROLPARENT, WC_TABCONTROLW, L"",
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 720, 448, window,
                                        nullptr, instance, nullptr);
            SendMessageW(tabs, WM_SETFONT, font, FALSE);
            static wchar_t kTitles[][8] = {L"关键词", L"设置"};
            for (int index = 0; index < 2; ++index) {
                TCITEMW item{};
                item.mask = TCIF_TEXT;
                item.pszText = kTitles[index];
                TabCtrl_InsertItem(tabs, index, &item);
            }
            RECT area{0, 0, 720, 448};
            TabCtrl_AdjustRect(tabs, FALSE, &area);
            // The page: the window's own class, its face showing through.
            HWND page = CreateWindowExW(WS_EX_CONTROLPARENT, L"BareWindow", L"", WS_CHILD | WS_VISIBLE, area.left, area.top,
                                        area.right - area.left, area.bottom - area.top, tabs, nullptr, instance, nullptr);
            window = page;
        }
        add(0, L"STATIC", L"QorvaneSEO关键词优化软件", 0, 16, 24);
        if (form) {
            edit = add(WS_EX_CLIENTEDGE, L"EDIT", L"关键词优化", ES_AUTOHSCROLL | WS_TABSTOP, 48, 24);
            add(0, L"BUTTON", L"开始优化", BS_PUSHBUTTON | WS_TABSTOP, 80, 28);
            HWND combo = add(0, L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 116, 120);
            static const wchar_t* const kItems[] = {L"百度", L"搜狗", L"三六零"};
            for (const wchar_t* item : kItems)
                SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
            SendMessageW(combo, CB_SETCURSEL, 0, 0);
            HWND list = add(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"", LVS_REPORT | LVS_SINGLESEL | WS_TABSTOP, 152, 200);
            static wchar_t kHeaders[][8] = {L"代理IP", L"状态"};
            for (int column = 0; column < 2; ++column) {
                LVCOLUMNW header{};
                header.mask = LVCF_TEXT | LVCF_WIDTH;
                header.cx = 140;
                header.pszText = kHeaders[column];
                ListView_InsertColumn(list, column, &header);
            }
            window = GetAncestor(window, GA_ROOT);
        }
    }
    ShowWindow(window, SW_SHOWNORMAL);
    if (edit)
        SetFocus(edit);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
