// The window's rules, apart from any toolkit: what each key does, how the
// pages turn, which control takes the focus on a page, where each control of
// the form lies, where the window opens and how far a drop-down reaches.
// Each front end translates these into its toolkit and decides none of them
// itself.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "ui/form.h"

namespace ui {

// ---------------------------------------------------------------- the keyboard

// A key of the keyboard, apart from any toolkit's names for it: the keys the
// window gives a meaning of its own (Other stands for every other one), and
// the keys the tests press. Each front end maps its toolkit's keys to these
// in one table, both ways.
enum class Key {
    Tab,
    Enter,        // the main Enter (Return)
    KeypadEnter,  // Enter on the numeric keypad
    Escape,
    Space,
    Left,
    Right,
    Up,
    Down,
    PageUp,
    PageDown,
    F4,
    Other,
};

// Modifier keys held with a key, as a set of bits.
enum Modifier : unsigned {
    kNoModifier = 0,
    kShift = 1u << 0,
    kCtrl = 1u << 1,
    kAlt = 1u << 2,
};
using Modifiers = unsigned;

// What the window does with a key press.
enum class KeyAction {
    PassToControl,  // the focused control handles the key as its own
    Inert,          // nothing at all happens
    CloseWindow,    // as the close box does
    NextPage,       // the page after the current one, wrapping at the end
    PreviousPage,   // the page before the current one, wrapping at the start
    TabAfter,       // the tab after the current one, stopping at the last
    TabBefore,      // the tab before the current one, stopping at the first
    FocusNext,      // the next control of the focus order on the page, wrapping
    FocusPrevious,  // the control before in the focus order, wrapping
    PressButton,    // the focused button is pressed, as by a click
};

// Where the focus is when a key comes: the kind of the form control that
// holds it (a combo box for its field, Kind::Tab for the tab strip), or none
// when it rests on the window itself; and whether a drop-down list is open.
struct KeyContext {
    std::optional<Kind> focused;
    bool dropDownOpen = false;
};

// One line of the key map. `modifiers` must match exactly, unless
// `anyModifiers`; `focused` and `dropDownOpen`, when given, must match the
// context. The first line that matches decides.
struct KeyBinding {
    Key key;
    Modifiers modifiers = kNoModifier;
    bool anyModifiers = false;
    std::optional<Kind> focused = std::nullopt;
    std::optional<bool> dropDownOpen = std::nullopt;
    KeyAction action = KeyAction::PassToControl;
};

// The window's key map, in the order it is read.
[[nodiscard]] std::span<const KeyBinding> KeyMap();

// What the window does with `key` pressed with `modifiers` in `context`: the
// first line of the key map that matches, and for any other key
// KeyAction::PassToControl.
[[nodiscard]] KeyAction ActionForKey(Key key, Modifiers modifiers, const KeyContext& context);

// ---------------------------------------------------------------- pages and focus

// The page a key turns to, and what goes with the turn: an open drop-down
// list closes first, as it does when a click goes elsewhere.
struct PageTurn {
    int page = 0;  // may be the current page: a tab strip's end stops the turn
    bool closeDropDown = false;
};

// The turn that `action` makes from page `current` of `count` in `context`,
// or none for an action that turns no page.
[[nodiscard]] std::optional<PageTurn> PageTurnFor(KeyAction action, const KeyContext& context, int current, int count);

// The page `step` pages on from `current` among `count`: wrapping at both ends
// with `wrap`, otherwise stopping there (so the result may be `current`).
[[nodiscard]] int PageAfterStep(int current, int step, int count, bool wrap);

// The page (0-based) of the tab control that holds `control`, directly or
// through its parents; nullopt for a control on no page (the tab control
// itself) or a name the form does not hold.
[[nodiscard]] std::optional<int> PageOf(std::u16string_view control);

// The control that takes the focus when `page` is picked: the first control
// of the focus order on it, or on a page without one the tab control, whose
// strip then has the keys (its arrows turn the pages) and tells a screen
// reader the page. Empty for a page the tab control does not have.
[[nodiscard]] std::u16string_view FirstFocusOnPage(int page);

// ---------------------------------------------------------------- places

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A control's place in the window's client area at 96 dots per inch: its
// own place added to its parents' (a page's controls are already in the tab
// control's coordinates, which are the window's). Nullopt for a name the
// form does not hold.
[[nodiscard]] std::optional<Rect> PlaceInWindow(std::u16string_view control);

// Where the outer frame of a window of `frame` size goes so that it is
// centred in `screen`, whose top-left corner is `origin`: each half truncated
// toward zero.
[[nodiscard]] Point CentredFrame(Point origin, Size screen, Size frame);

// A combo box dropped down reaches this height, field and list together.
inline constexpr int kDroppedDownHeight = 160;

// The lines the list of a combo box with a field `fieldHeight` high shows
// when its lines are `lineHeight` high: as many as fit below the field
// within the dropped-down height, and at least one.
[[nodiscard]] int DropDownLines(int fieldHeight, int lineHeight);

}  // namespace ui
