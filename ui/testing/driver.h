// What the contract suite needs from a front end to run its cases: build and
// show the window, act as a user would, watch timers, run the event loop and
// answer message boxes. One implementation per front end; the cases in
// sim/tests/contract use only this and the control services, so the same
// cases run against every front end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_services.h"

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

class Driver {
public:
    virtual ~Driver() = default;

    // Builds the main window from the form, hidden. With `bindRoutines` the
    // program's routines are bound to their events as in the program.
    virtual void Build(bool bindRoutines) = 0;
    // Shows the window (placed as the program places it).
    virtual void Show() = 0;
    // Closes the window as its close box does; the window is gone afterwards.
    virtual void Close() = 0;

    // Replaces the text of an edit box as a user typing it would.
    virtual void Type(ControlRef box, std::u16string_view text) = 0;
    // Whether a control is on screen: itself and everything around it shown.
    [[nodiscard]] virtual bool Visible(ControlRef control) = 0;
    // The text a control shows on screen.
    [[nodiscard]] virtual std::u16string Shown(ControlRef control) = 0;
    // The text shown in one cell of a list view (empty for no text).
    [[nodiscard]] virtual std::u16string Cell(ControlRef list, int row, int column) = 0;
    [[nodiscard]] virtual int ColumnCount(ControlRef list) = 0;
    // Whether the user could undo the last change of an edit box.
    [[nodiscard]] virtual bool CanUndo(ControlRef box) = 0;
    // Clicks a button with the mouse.
    virtual void Click(ControlRef button) = 0;
    // Picks page `index` (0-based) of the tab control.
    virtual void SelectPage(int index) = 0;

    [[nodiscard]] virtual int32_t TimerPeriod(ControlRef timer) = 0;
    // Runs `onTick` on every tick of the timer, after its routine if bound.
    virtual void WatchTicks(ControlRef timer, std::function<void()> onTick) = 0;

    // Runs the event loop until `done` holds or `timeoutMs` passes; returns
    // whether it held.
    virtual bool RunUntil(const std::function<bool()>& done, int timeoutMs) = 0;
    // Runs the event loop for `ms` milliseconds.
    virtual void Run(int ms) = 0;
    // A monotonic clock in nanoseconds.
    [[nodiscard]] virtual int64_t NowNs() = 0;
    // Blocks the thread for `ms` milliseconds, as a long routine would.
    virtual void Block(int ms) = 0;

    // From now on, every message box is recorded once when it opens and its
    // OK button is pressed `delayMs` later, and not while `holdOpen`, when
    // given, says to keep it open. `whileOpen` runs once per box while it is
    // open.
    virtual void AnswerMessageBoxes(int delayMs, std::function<void()> whileOpen = {},
                                    std::function<bool()> holdOpen = {}) = 0;
    [[nodiscard]] virtual std::vector<SeenMessageBox> SeenMessageBoxes() = 0;
};

// The driver of the front end this test program is linked with.
std::unique_ptr<Driver> MakeDriver();

}  // namespace ui::testing
