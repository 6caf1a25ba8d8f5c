#include "app/win32/program.h"

#include <string>

#include "app/bindings.h"
#include "ui/win32/main_window.h"
#include "values/text.h"

namespace app {

namespace {

// An error the program cannot go on from: reported in a modal box, then the
// process ends.
[[noreturn]] void ReportFatalError(std::string_view message) {
    // The messages are written in UTF-8.
    const int size = static_cast<int>(message.size());
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, message.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, message.data(), size, wide.data(), static_cast<int>(wide.size()));
    MessageBoxW(nullptr, wide.c_str(), L"错误", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ExitProcess(1);
}

}  // namespace

void BindRoutines(ui::win32::MainWindow& window) {
    for (const Binding& binding : Bindings()) {
        switch (binding.event) {
        case Event::Clicked: window.OnClick(binding.control, binding.routine); break;
        case Event::Ticked: window.OnTick(binding.control, binding.routine); break;
        }
    }
}

bool PumpOneMessage() {
    MSG message;
    if (GetMessageW(&message, nullptr, 0, 0) <= 0)
        return false;
    ui::win32::MainWindow::Deliver(message);
    return true;
}

int RunProgram(HINSTANCE instance) {
    values::SetFatalErrorHandler(ReportFatalError);
    ui::win32::MainWindow* window = ui::win32::MainWindow::Build(instance);
    if (!window)
        values::FatalError("无法创建主窗口 (the main window cannot be created)");
    StartUp({[window] { BindRoutines(*window); }, [window] { window->Show(); }});
    while (PumpOneMessage()) {
    }
    return 0;
}

}  // namespace app
