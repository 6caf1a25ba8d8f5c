// close-early: Esc during the loading run.
#include "e2e/win32/program.h"
#include "e2e/win32/scenarios.h"

namespace e2e {

void ScenarioCloseEarly() {
    Program program;
    program.Start();
    program.PressKey(program.At(u"编辑框2"), VK_ESCAPE);
    Check(program.Finish() == 0, "Esc during the loading run: the program exits with code 0");
}

}  // namespace e2e
