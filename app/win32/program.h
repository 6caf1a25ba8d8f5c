// Start-up and shut-down of the Windows program, and the bindings of control
// events to the program's routines.
#pragma once

#include <windows.h>

namespace ui::win32 {
class MainWindow;
}

namespace app {

// Connects the four control events of app::Bindings() to their routines:
// 按钮1 and 按钮3 clicked, the ticks of 时钟__1 and 时钟1. The fifth event,
// the window's created event, is delivered by app::StartUp. Each routine
// runs through RunRoutine (app/bindings.h).
void BindRoutines(ui::win32::MainWindow& window);

// Takes one message of the thread's queue, waiting for it, and handles it as
// the program's loop does. Returns false once the loop is told to quit.
bool PumpOneMessage();

// Builds the window hidden, starts it (app::StartUp: the routines bound, the
// created event delivered, the window shown) and runs the event loop until
// the window is closed. Returns the exit code.
int RunProgram(HINSTANCE instance);

}  // namespace app
