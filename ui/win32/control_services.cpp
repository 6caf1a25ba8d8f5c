// The control services over the native controls of the Win32 main window.
#include "ui/control_services.h"

#include <windows.h>

#include "ui/win32/main_window.h"
#include "ui/win32/message_box.h"
#include "ui/win32/text_codec.h"
#include "values/text.h"

namespace ui {

namespace {

using win32::MainWindow;

win32::ControlRegistry& Controls() {
    MainWindow* window = MainWindow::Instance();
    if (!window)
        values::FatalError("the main window does not exist");
    return window->Controls();
}

// A list about to change: its rows change at once, and it is drawn again
// once the loop runs.
win32::ReportListView& ChangingList(ControlRef list) {
    win32::ReportListView& view = Controls().ListNamed(list);
    view.HoldRedraw();
    return view;
}

// While a message box opens: its one button reads "确定" whatever the
// language of Windows.
LRESULT CALLBACK MessageBoxHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_ACTIVATE) {
        HWND box = reinterpret_cast<HWND>(wParam);
        wchar_t className[16] = {};
        GetClassNameW(box, className, 16);
        if (lstrcmpW(className, L"#32770") == 0)
            SetDlgItemTextW(box, IDOK, L"确定");
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

int win32::MessageBoxWithOk(const wchar_t* text, const wchar_t* caption, UINT type) {
    HHOOK hook = SetWindowsHookExW(WH_CBT, MessageBoxHook, nullptr, GetCurrentThreadId());
    const int answer = MessageBoxW(nullptr, text, caption, type);
    if (hook)
        UnhookWindowsHookEx(hook);
    return answer;
}

values::Text GetControlText(ControlRef control) {
    return Controls().TextControlNamed(control).Text();
}

void SetControlText(ControlRef control, std::string_view text) {
    Controls().TextControlNamed(control).SetText(text);
}

void SetTimerPeriod(ControlRef timer, int32_t period) {
    Controls().TimerNamed(timer).SetPeriod(period);
}

void AppendEditText(ControlRef control, std::string_view text) {
    Controls().EditNamed(control).AppendText(text);
}

void ClearRows(ControlRef list) {
    ChangingList(list).Clear();
}

int32_t AddRow(ControlRef list) {
    return ChangingList(list).AddRow();
}

void SetCellText(ControlRef list, int32_t row, int32_t column, std::string_view text) {
    ChangingList(list).SetCell(row, column, text);
}

int32_t RowCount(ControlRef list) {
    return Controls().ListNamed(list).RowCount();
}

void ShowMessage(std::string_view text) {
    // No owner and task-modal: every window of the program is disabled until
    // the box is dismissed, while the box's own loop keeps the timers ticking.
    // The windows are enabled again only once the box is gone, too late for
    // the system to hand them the keyboard back: the window that had it when
    // the box opened (the main window, or a box under this one) takes it
    // back, with the focus where it was.
    const std::wstring wide = win32::DecodeText(text);
    HWND active = GetActiveWindow();
    HWND focus = GetFocus();
    win32::MessageBoxWithOk(wide.c_str(), L"信息：", MB_OK | MB_TASKMODAL);
    win32::Keyboard::ReturnKeyboard(active, focus);
}

values::Text ProgramText(std::u16string_view text) {
    return win32::EncodeText(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()));
}

}  // namespace ui
