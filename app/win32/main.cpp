/*
 * Hands the process's instance to RunProgram and returns its exit code.
 */
#include <windows.h>

#include "app/win32/program.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    return app::RunProgram(instance);
}
