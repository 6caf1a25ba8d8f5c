// A message box as a test sees it: what it shows, and what it does to the
// main window. Each front end's tests read their boxes into this one
// description (ui/qt/tests/message_boxes.h, ui/win32/testing/probe.h).
#pragma once

#include <string>

namespace ui::testing {

struct SeenMessageBox {
    std::u16string caption;
    std::u16string text;
    int buttonCount = 0;
    std::u16string buttonText;
    bool icon = false;
    bool mainWindowTakesInput = true;  // false while the box disables the main window
    bool owned = false;                // the box has an owner window
};

}  // namespace ui::testing
