// The services through which the program's routines read and change the
// controls of the main window. A control is named by its form name
// (u"编辑框3", u"时钟1", …). Texts cross these services as GBK bytes.
//
// Every service acts at once: when it returns, the control holds the new
// state. Naming a control that the form does not hold, or one of another
// kind, is a programming error and ends the process.
#pragma once

#include <cstdint>
#include <string_view>

#include "values/text.h"

namespace ui {

using ControlRef = std::u16string_view;

// The content of an edit box or the caption of a label, byte for byte as it
// was last written or appended (CR LF pairs included).
[[nodiscard]] values::Text GetControlText(ControlRef control);

// Replaces the whole content of an edit box or the caption of a label.
void SetControlText(ControlRef control, std::string_view text);

// Sets a timer's period in milliseconds and starts, restarts or stops it. A
// negative period acts as 0 (stopped); the period it already has keeps its
// phase; any other positive period starts it anew from now, with no interval
// shorter than 10 ms.
void SetTimerPeriod(ControlRef timer, int32_t period);

// Adds text at the end of an edit box, with the caret moved there and in view.
// Not recorded for undo.
void AppendEditText(ControlRef control, std::string_view text);

// Removes every row of a list view; the columns and headers stay.
void ClearRows(ControlRef list);

// Adds an empty row after the last and returns its 0-based index.
[[nodiscard]] int32_t AddRow(ControlRef list);

// Sets the text of one cell; row and column are 0-based. A cell outside the
// list's rows and columns is left alone.
void SetCellText(ControlRef list, int32_t row, int32_t column, std::string_view text);

// The number of rows of a list view.
[[nodiscard]] int32_t RowCount(ControlRef list);

// Shows the text in a modal message box captioned "信息：" with one OK button
// and no icon, and returns when the user dismisses it. The main window takes
// no input meanwhile, but the event loop runs: timers keep ticking.
void ShowMessage(std::string_view text);

// The program's own text `text` as a control text.
[[nodiscard]] values::Text ProgramText(std::u16string_view text);

}  // namespace ui
