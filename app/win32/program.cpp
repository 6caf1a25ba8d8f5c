#include "app/win32/program.h"

#include <string>

#include "app/bindings.h"
#include "app/fatal_errors.h"
#include "ui/control_services.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_box.h"
#include "values/fatal_error.h"

namespace app {

namespace {

// What MessageBoxW needs beyond the message: the dialog, its window and
// font, its icon, the text's layout. Set aside at start-up and never
// touched, it is committed but takes no room in the working set.
constexpr size_t kFatalErrorReserve = size_t{4} << 20;

// An error the program cannot go on from: reported in a modal box, then the
// process ends. The form's timers stop first, so that no routine runs behind
// the box: the one that met the error never returns, and no other starts.
[[noreturn]] void ReportFatalError(std::string_view message) {
    if (ui::win32::MainWindow::Instance()) {
        for (const Binding& binding : Bindings()) {
            if (binding.event == Event::Ticked)
                ui::SetTimerPeriod(binding.control, 0);
        }
    }
    // The messages are written in UTF-8.
    const int size = static_cast<int>(message.size());
    std::wstring wide(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, message.data(), size, nullptr, 0)), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, message.data(), size, wide.data(), static_cast<int>(wide.size()));
    ui::win32::MessageBoxWithOk(wide.c_str(), L"错误", MB_OK | MB_ICONERROR | MB_TASKMODAL);
    ExitProcess(1);
}

}  // namespace

void ReportFatalErrorsInABox() {
    values::SetFatalErrorHandler(ReportFatalError);
    values::MakeOutOfMemoryFatal(kFatalErrorReserve);
}

void BindRoutines(ui::win32::MainWindow& window) {
    for (const Binding& binding : Bindings()) {
        const auto run = [routine = binding.routine] { RunRoutine(routine); };
        switch (binding.event) {
        case Event::Clicked: window.OnClick(binding.control, run); break;
        case Event::Ticked: window.OnTick(binding.control, run); break;
        }
    }
}

bool PumpOneMessage() {
    MSG message;
    // GetMessageW gives 0 for WM_QUIT but -1 on an error, which a plain truth test would take for
    // a message.
    if (GetMessageW(&message, nullptr, 0, 0) <= 0)
        return false;
    ui::win32::MainWindow::Deliver(message);
    return true;
}

int RunProgram(HINSTANCE instance) {
    ReportFatalErrorsInABox();
    ui::win32::MainWindow* window = ui::win32::MainWindow::Build(instance);
    if (!window)
        values::FatalError("无法创建主窗口 (the main window cannot be created)");
    StartUp({[window] { BindRoutines(*window); }, [window] { window->Show(); }});
    while (PumpOneMessage()) {
    }
    return 0;
}

}  // namespace app
