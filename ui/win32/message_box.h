// The system's message box with the program's one button: it reads "确定"
// whatever the language of Windows.
#pragma once

#include <windows.h>

namespace ui::win32 {

// MessageBoxW with no owner, its OK button reading "确定". `type` is MB_OK
// with the box's other flags.
int MessageBoxWithOk(const wchar_t* text, const wchar_t* caption, UINT type);

}  // namespace ui::win32
