// The ids the window gives the controls of the form, and the way back from a
// window to the control of the form it belongs to: this front end's one way
// of saying which control of the form has the focus, for the window, the
// contract driver and the end-to-end tests alike. A window's id is read
// without its process's help, so this answers for another process's window
// too. Header only, so that the end-to-end tests need no more than the form.
#pragma once

#include <windows.h>

#include <cstddef>

#include "ui/form.h"

namespace ui::win32 {

// Above IDOK and IDCANCEL, which the dialog manager sends as commands, and
// below the ids a combo box gives the field and the list it holds (1001, 1000).
inline constexpr int kFirstControlId = 100;

// The id of the control at `index` in the form (FormControls()).
[[nodiscard]] inline int ControlId(size_t index) {
    return kFirstControlId + static_cast<int>(index);
}

// The control of the form whose id is `id`, or null.
[[nodiscard]] inline const FormControl* FormControlWithId(int id) {
    const std::span<const FormControl> form = FormControls();
    if (id < kFirstControlId || id >= ControlId(form.size()))
        return nullptr;
    return &form[static_cast<size_t>(id - kFirstControlId)];
}

// The control of `window`'s form that `hwnd` is or lies in: itself, or the
// control around the part of it that `hwnd` is (a combo box for its field,
// the tab control for a page); null for a window outside `window` or for
// `window` itself.
[[nodiscard]] inline const FormControl* FormControlIn(HWND window, HWND hwnd) {
    if (!window || !hwnd || !IsChild(window, hwnd))
        return nullptr;
    for (HWND at = hwnd; at && at != window; at = GetParent(at)) {
        if (const FormControl* control = FormControlWithId(GetDlgCtrlID(at)))
            return control;
    }
    return nullptr;
}

}  // namespace ui::win32
