// What the contract suite needs from a front end to run its cases: build and
// show the window, act as a user and the desktop would, read what a screen
// reader reads, watch timers, run the event loop and answer message boxes.
// One implementation per front end; the cases in sim/tests/contract use only
// this and the control services, so the same cases run against every front
// end.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/control_services.h"
#include "ui/form.h"
#include "ui/testing/message_box.h"
#include "ui/window_rules.h"

namespace ui::testing {

// Part of an edit box's text, in UTF-16 units from its start: [start, end).
// Nothing selected: start == end, where the caret is.
struct Selection {
    int start = 0;
    int end = 0;
    friend bool operator==(const Selection&, const Selection&) = default;
};

// A key with the modifiers held while it is pressed.
struct Keystroke {
    Key key = Key::Tab;  // the window's keys (ui/window_rules.h)
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

class Driver {
public:
    virtual ~Driver() = default;

    // Builds the main window from the form, hidden. With `bindRoutines` the
    // program's routines are bound to their events as in the program.
    virtual void Build(bool bindRoutines) = 0;
    // Builds the main window and starts it as the program does
    // (app::StartUp): the routines bound, the created event delivered while
    // the window is still hidden, and the window shown (as Show does).
    // `atCreated` runs right after the created event, before the window shows.
    virtual void Start(std::function<void()> atCreated) = 0;
    // Shows the window (placed as the program places it).
    virtual void Show() = 0;
    // Closes the window as its close box does. Afterwards only WindowOpen(),
    // the clock and the event loop serve.
    virtual void Close() = 0;

    // Sets the whole text of an edit box at once, as the user's doing and
    // not the program's (SetControlText): the services then read it back
    // converted, as they read typed text. TypeKeys types key by key.
    virtual void Type(ControlRef box, std::u16string_view text) = 0;
    // Types characters into an edit box one key at a time at its caret, as
    // the keyboard does: the user can undo them.
    virtual void TypeKeys(ControlRef box, std::u16string_view keys) = 0;
    // The selection of an edit box, and selecting part of its text.
    [[nodiscard]] virtual Selection SelectionOf(ControlRef box) = 0;
    virtual void Select(ControlRef box, Selection selection) = 0;
    // Undoes the last edit of an edit box, as its Ctrl+Z does.
    virtual void Undo(ControlRef box) = 0;
    // Whether a control is on screen: itself and everything around it shown.
    [[nodiscard]] virtual bool Visible(ControlRef control) = 0;
    // The text a control shows on screen (a combo box: its field's).
    [[nodiscard]] virtual std::u16string Shown(ControlRef control) = 0;
    // The text shown in one cell of a list view (empty for no text).
    [[nodiscard]] virtual std::u16string Cell(ControlRef list, int row, int column) = 0;
    [[nodiscard]] virtual int ColumnCount(ControlRef list) = 0;
    // Whether the user could undo the last change of an edit box.
    [[nodiscard]] virtual bool CanUndo(ControlRef box) = 0;
    // Clicks a button with the mouse; a hidden one as though it were on screen.
    virtual void Click(ControlRef button) = 0;
    // Picks page `index` (0-based) of the tab control.
    virtual void SelectPage(int index) = 0;
    // Presses and releases a key, its modifiers held down first and let go
    // after, on whatever has the keyboard, as the keyboard delivers it: the
    // window's shortcuts and key handling see it before the focused control,
    // and a key that types a character types it. Returns once the program
    // has handled the key and what it set going at once.
    virtual void Press(Keystroke keystroke) = 0;
    // Whether a combo box's drop-down list is open.
    [[nodiscard]] virtual bool DroppedDown(ControlRef combo) = 0;
    // Runs `onClick` on every press of a button (by the mouse, a key or a
    // program), after its routine if bound.
    virtual void WatchClicks(ControlRef button, std::function<void()> onClick) = 0;
    // Whether the window is open: shown, minimised or not, and not closed
    // since (by its close box, Close() or a key).
    [[nodiscard]] virtual bool WindowOpen() = 0;

    // The name a screen reader calls a control by: its accessible name or,
    // where screen readers call a control by the labels that label it
    // (AT-SPI's labelled-by relation), those labels' names.
    [[nodiscard]] virtual std::u16string AccessibleName(ControlRef control) = 0;

    // Puts the keyboard focus in a control, as a click on it does.
    virtual void Focus(ControlRef control) = 0;
    // The form name of the control that has the keyboard focus (a combo box
    // for its field, the tab control for its strip), as the front end's window
    // itself tells it; empty when none of the window's controls has it.
    [[nodiscard]] virtual std::u16string FocusedControl() = 0;
    // The window's outer frame on the screen, in pixels.
    [[nodiscard]] virtual Rect WindowFrame() = 0;
    // Moves the window's outer frame to a place on the screen, as the user
    // dragging its title bar does; returns whether it got there.
    virtual bool MoveWindowTo(int left, int top) = 0;
    // Minimises the window as its caption button does, and restores it as
    // the task bar does, each time as the desktop goes on: a minimised window
    // loses the keyboard, a restored one is made the active window again.
    // Each returns whether the window got there within the longest wait.
    virtual bool Minimise() = 0;
    virtual bool Restore() = 0;

    [[nodiscard]] virtual int32_t TimerPeriod(ControlRef timer) = 0;
    // The moment (on NowNs()'s clock) the timer's last tick was delivered,
    // as the window took it: the routine may start a moment later, when the
    // thread is kept from running.
    [[nodiscard]] virtual int64_t LastTickNs(ControlRef timer) = 0;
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
