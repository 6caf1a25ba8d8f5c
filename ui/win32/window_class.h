// What the main window is made with before it exists: its window class,
// the system's common controls, the screen's scale and the default GUI font.
#pragma once

#include <windows.h>

namespace ui::win32 {

// The main window's class, registered once for the process with `procedure`
// and the program's icon, after the common controls the form uses (tab
// control, list view and the standard ones) are set up. Null when the
// system refuses the class.
[[nodiscard]] const wchar_t* MainWindowClass(HINSTANCE instance, WNDPROC procedure);

// The screen's dots per inch (96 when the system does not say).
[[nodiscard]] int ScreenDpi();

// The default GUI font: the system's message font, already at the screen's
// scale, or the stock GUI font. Owned by the caller.
[[nodiscard]] HFONT CreateDefaultGuiFont();

}  // namespace ui::win32
