// The keys as Windows names them: one table between the window's keys
// (ui::Key) and the virtual-key codes, read one way by the window's key
// handling and the other by the tests that press keys.
#pragma once

#include <windows.h>

#include "ui/window_rules.h"

namespace ui::win32 {

// A key as the keyboard sends it: its virtual-key code, and whether the
// keyboard marks it extended (the arrows and page keys off the keypad, the
// keypad's Enter).
struct VirtualKey {
    BYTE code = 0;
    bool extended = false;
};

// The key of a key message's virtual-key code, `extended` as the message's
// data marks it (bit 24); Key::Other for a key of no meaning to the window.
// An arrow or page key of the keypad is the same key as the one off it.
[[nodiscard]] Key KeyOf(WPARAM code, bool extended);

// The virtual key `key` is pressed with; none for Key::Other.
[[nodiscard]] VirtualKey VirtualKeyOf(Key key);

}  // namespace ui::win32
