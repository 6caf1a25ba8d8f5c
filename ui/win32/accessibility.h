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

// From now on the tab control `tabs` answers a screen reader with its tabs as
// its items, as Windows' own object for a tab control does: a page tab list
// whose page tabs are called by their titles, the selected one selected and,
// while the control has the focus, focused. When the control takes the
// focus it says which tab has it.
void MakePageTabsAccessible(HWND tabs);

// Says to assistive technology that the program has picked another tab of
// `tabs`: selecting a tab by program raises no event of its own on every
// system (Wine 8 raises none, not even for a click).
void AnnouncePageTabSelected(HWND tabs);

// Says that the selected tab of `tabs`, which keeps the focus while its
// selection changes, is now the focused item.
void AnnouncePageTabFocused(HWND tabs);

}  // namespace ui::win32
