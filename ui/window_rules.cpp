#include "ui/window_rules.h"

#include <algorithm>
#include <string>

namespace ui {

namespace {

// The arrows act inside a control and never move the focus to another: on a
// button, which has no use for them, they do nothing at all; on the tab strip
// Left and Right pick the tab before or after. An open drop-down list keeps
// Esc, which closes it, and Enter, which picks its line.
constexpr KeyBinding kKeyMap[] = {
    {Key::Escape, kNoModifier, true, std::nullopt, true, KeyAction::PassToControl},
    {Key::Escape, kNoModifier, false, std::nullopt, std::nullopt, KeyAction::CloseWindow},
    {Key::Enter, kNoModifier, true, std::nullopt, true, KeyAction::PassToControl},
    {Key::KeypadEnter, kNoModifier, true, std::nullopt, true, KeyAction::PassToControl},
    // Enter presses no button and moves no focus: no button is the default one.
    {Key::Enter, kNoModifier, true, std::nullopt, std::nullopt, KeyAction::Inert},
    {Key::KeypadEnter, kNoModifier, true, std::nullopt, std::nullopt, KeyAction::Inert},
    // The pages, as in any tabbed window, from whichever control has the focus.
    {Key::Tab, kCtrl, false, std::nullopt, std::nullopt, KeyAction::NextPage},
    {Key::PageDown, kCtrl, false, std::nullopt, std::nullopt, KeyAction::NextPage},
    {Key::Tab, kCtrl | kShift, false, std::nullopt, std::nullopt, KeyAction::PreviousPage},
    {Key::PageUp, kCtrl, false, std::nullopt, std::nullopt, KeyAction::PreviousPage},
    {Key::Tab, kNoModifier, false, std::nullopt, std::nullopt, KeyAction::FocusNext},
    {Key::Tab, kShift, false, std::nullopt, std::nullopt, KeyAction::FocusPrevious},
    {Key::Space, kNoModifier, false, Kind::Button, std::nullopt, KeyAction::PressButton},
    {Key::Left, kNoModifier, true, Kind::Button, std::nullopt, KeyAction::Inert},
    {Key::Right, kNoModifier, true, Kind::Button, std::nullopt, KeyAction::Inert},
    {Key::Up, kNoModifier, true, Kind::Button, std::nullopt, KeyAction::Inert},
    {Key::Down, kNoModifier, true, Kind::Button, std::nullopt, KeyAction::Inert},
    {Key::Left, kNoModifier, false, Kind::Tab, std::nullopt, KeyAction::TabBefore},
    {Key::Right, kNoModifier, false, Kind::Tab, std::nullopt, KeyAction::TabAfter},
    {Key::Left, kNoModifier, true, std::nullopt, std::nullopt, KeyAction::PassToControl},
    {Key::Right, kNoModifier, true, std::nullopt, std::nullopt, KeyAction::PassToControl},
    {Key::Up, kNoModifier, true, std::nullopt, std::nullopt, KeyAction::PassToControl},
    {Key::Down, kNoModifier, true, std::nullopt, std::nullopt, KeyAction::PassToControl},
};

bool Matches(const KeyBinding& binding, Key key, Modifiers modifiers, const KeyContext& context) {
    return binding.key == key && (binding.anyModifiers || binding.modifiers == modifiers)
           && (!binding.focused || binding.focused == context.focused)
           && (!binding.dropDownOpen || *binding.dropDownOpen == context.dropDownOpen);
}

const FormControl* FindControl(std::u16string_view name) {
    const std::span<const FormControl> form = FormControls();
    auto it = std::find_if(form.begin(), form.end(), [&](const FormControl& c) { return c.name == name; });
    return it == form.end() ? nullptr : &*it;
}

// The page that `parent` names, when it names a page of a tab control.
std::optional<int> PageNamed(std::u16string_view parent) {
    for (const FormControl& control : FormControls()) {
        if (control.kind != Kind::Tab || !parent.starts_with(control.name))
            continue;
        for (int page = 0; page < static_cast<int>(control.items.size()); ++page) {
            if (PageName(control.name, page) == parent)
                return page;
        }
    }
    return std::nullopt;
}

// The form nests a few levels deep; a longer chain is a loop.
constexpr int kDeepestNesting = 16;

}  // namespace

std::span<const KeyBinding> KeyMap() {
    return kKeyMap;
}

KeyAction ActionForKey(Key key, Modifiers modifiers, const KeyContext& context) {
    for (const KeyBinding& binding : kKeyMap) {
        if (Matches(binding, key, modifiers, context))
            return binding.action;
    }
    return KeyAction::PassToControl;
}

std::optional<PageTurn> PageTurnFor(KeyAction action, const KeyContext& context, int current, int count) {
    const auto turn = [&](int step, bool wrap) {
        return PageTurn{PageAfterStep(current, step, count, wrap), context.dropDownOpen};
    };
    switch (action) {
    case KeyAction::NextPage: return turn(1, true);
    case KeyAction::PreviousPage: return turn(-1, true);
    case KeyAction::TabAfter: return turn(1, false);
    case KeyAction::TabBefore: return turn(-1, false);
    default: return std::nullopt;
    }
}

int PageAfterStep(int current, int step, int count, bool wrap) {
    if (count <= 0)
        return current;
    if (wrap)
        return ((current + step) % count + count) % count;
    return std::clamp(current + step, 0, count - 1);
}

std::optional<int> PageOf(std::u16string_view control) {
    const FormControl* at = FindControl(control);
    for (int depth = 0; at && depth < kDeepestNesting; ++depth) {
        if (at->parent.empty())
            return std::nullopt;
        if (std::optional<int> page = PageNamed(at->parent))
            return page;
        at = FindControl(at->parent);
    }
    return std::nullopt;
}

std::u16string_view FirstFocusOnPage(int page) {
    for (std::u16string_view name : FocusOrder()) {
        if (PageOf(name) == page)
            return name;
    }
    for (const FormControl& control : FormControls()) {
        if (control.kind == Kind::Tab && page >= 0 && page < static_cast<int>(control.items.size()))
            return control.name;
    }
    return {};
}

std::optional<Rect> PlaceInWindow(std::u16string_view control) {
    const FormControl* at = FindControl(control);
    if (!at)
        return std::nullopt;
    Rect place = at->place;
    for (int depth = 0; depth < kDeepestNesting; ++depth) {
        if (at->parent.empty() || PageNamed(at->parent))
            return place;
        at = FindControl(at->parent);
        if (!at)
            return std::nullopt;
        place.left += at->place.left;
        place.top += at->place.top;
    }
    return std::nullopt;
}

Point CentredFrame(Point origin, Size screen, Size frame) {
    // Integer division truncates toward zero, negative halves included.
    return {origin.x + (screen.width - frame.width) / 2, origin.y + (screen.height - frame.height) / 2};
}

int DropDownLines(int fieldHeight, int lineHeight) {
    return std::max(1, (kDroppedDownHeight - fieldHeight) / std::max(1, lineHeight));
}

}  // namespace ui
