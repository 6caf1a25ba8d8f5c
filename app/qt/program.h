// Start-up and shut-down of the program, and the bindings of control events
// to the program's routines.
#pragma once

#include <QFont>

namespace ui {
class MainWindow;
}

namespace app {

// Connects the four control events of app::Bindings() to their routines:
// 按钮1 and 按钮3 clicked, the ticks of 时钟__1 and 时钟1. The fifth event,
// the window's created event, is delivered by app::StartUp. Each routine
// runs through RunRoutine (app/bindings.h).
void BindRoutines(ui::MainWindow& window);

// The desktop's font given the Simplified Chinese families that are
// installed, in the program's order of preference: Latin text keeps the
// desktop's font, and Han characters take their Simplified Chinese forms
// whatever the user's locale. The desktop's font alone where none is.
[[nodiscard]] QFont SimplifiedChineseFont(const QFont& desktop);

// Makes the application's font SimplifiedChineseFont of the desktop's.
void PreferSimplifiedChineseGlyphs();

// Makes the toolkit's own texts (the edit boxes' and the scroll bars' context
// menus, standard buttons) Simplified Chinese whatever the user's locale,
// where the toolkit's Chinese catalogue is installed.
void SpeakSimplifiedChinese();

// Gives every window of the program the program's icon, for the title bar,
// the task bar and the window switcher, and names the desktop entry that the
// windows belong to (qorvane-seo.desktop).
void UseProgramIcon();

// Builds the window hidden, starts it (app::StartUp: the routines bound, the
// created event delivered, the window shown) and runs the event loop until
// the window is closed. Returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace app
