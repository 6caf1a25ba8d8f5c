// The form of the main window, as data: every control with its kind, name,
// parent, place, size, initial text and visibility. MainWindow builds itself
// from this description in one loop; nothing else creates controls.
#pragma once

#include <span>
#include <string_view>

namespace ui {

// A size, and a place within a parent, in pixels at 96 dots per inch.
struct Size {
    int width = 0;
    int height = 0;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

enum class Kind {
    Tab,            // the tab control; its items are the page titles
    GroupBox,       // etched frame without a caption
    TransLabel,     // transparent one-line label
    Label,          // plain label
    EditBox,        // single-line edit box
    MultiLineEdit,  // multi-line edit box, no scroll bars, lines wrap
    Button,         // push button, never the default button
    PickList,       // drop-down list: the user can only pick an item
    EditableCombo,  // drop-down with an editable field
    ListView,       // report-view list
    Timer,          // never drawn; a period in milliseconds
};

struct FormControl {
    Kind kind;
    std::u16string_view name;
    // The control's parent: u"" for the window itself, a control's name, or a
    // page of the tab control as u"选择夹1.2" (page 2).
    std::u16string_view parent;
    // Left, top, width and height in the parent's client area. On a tab page
    // the place is in the tab control's own coordinates, tab strip included.
    Rect place;
    std::u16string_view text;
    bool hidden = false;
    // Page titles of a tab control, list items of a combo box, column headers
    // of a list view.
    std::span<const std::u16string_view> items = {};
    // Column widths of a list view.
    std::span<const int> widths = {};
};

inline constexpr std::u16string_view kWindowTitle = u"QorvaneSEO关键词优化软件";
inline constexpr Size kWindowOuterSize{723, 490};
// The client area holds the tab control exactly; the window manager adds its
// frame around it.
inline constexpr Size kClientSize{720, 448};

// Every control of the window, parents before their children.
[[nodiscard]] std::span<const FormControl> FormControls();

// The controls that Tab visits, in order; Shift+Tab walks it backwards, and
// both wrap. Only the controls of the page on screen take part.
[[nodiscard]] std::span<const std::u16string_view> FocusOrder();

struct AccessibleName {
    std::u16string_view control;
    std::u16string_view name;
};

// The names that assistive technology reads for controls whose own caption
// does not tell them apart.
[[nodiscard]] std::span<const AccessibleName> AccessibleNames();

struct LabelFor {
    std::u16string_view label;
    std::u16string_view control;
};

// Labels that name the control beside them (a combo box or 编辑框28) for
// assistive technology.
[[nodiscard]] std::span<const LabelFor> LabelBuddies();

// The name of page `index` (0-based) of tab control `tab`: u"选择夹1.1" and so on.
[[nodiscard]] std::u16string PageName(std::u16string_view tab, int index);

}  // namespace ui
