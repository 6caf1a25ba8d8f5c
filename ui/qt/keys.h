// The keys as the toolkit names them: one table between the window's keys
// (ui::Key) and Qt's, read one way by the window's key handling and the other
// by the tests that press keys.
#pragma once

#include <Qt>

#include "ui/window_rules.h"

class QKeyEvent;

namespace ui {

// The key of a key event; Key::Other for a key of no meaning to the window.
// Shift+Tab comes as Backtab, which is Tab.
[[nodiscard]] Key KeyOf(const QKeyEvent& event);

// The modifiers held with the key of `event`, Backtab's Shift included.
[[nodiscard]] Modifiers ModifiersOf(const QKeyEvent& event);

// `key` as the keyboard gives it to the toolkit, pressed with or without
// Shift: the toolkit's key and the modifier that comes with it beyond those
// held (the keypad's, for its Enter). With Shift, Tab comes as Backtab.
struct ToolkitKey {
    Qt::Key key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers;
};
[[nodiscard]] ToolkitKey ToolkitKeyOf(Key key, bool shift);

}  // namespace ui
