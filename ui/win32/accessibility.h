// The names that assistive technology reads for the form's controls. A screen
// reader asks a control for its accessible object (WM_GETOBJECT); a named
// control answers with the system's standard object for it, except that the
// name is the form's. Nothing is loaded until a screen reader asks.
#pragma once

#include <windows.h>

#include <string_view>

namespace ui::win32 {

// From now on `control` answers `name` as its accessible name. `name` must
// outlive the control (the form's names are constants).
void SetAccessibleName(HWND control, std::u16string_view name);

}  // namespace ui::win32
