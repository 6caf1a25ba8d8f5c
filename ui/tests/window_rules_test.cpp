#include "ui/window_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace ui {
namespace {

// Every kind of control that can hold the focus, and the window itself.
const std::optional<Kind> kFocusKinds[] = {std::nullopt, Kind::EditBox, Kind::Button, Kind::PickList,
                                           Kind::EditableCombo, Kind::ListView, Kind::Tab};

// Used for failure messages: a kind prints as its enum number, and an empty optional stands for
// the window itself having the focus.
std::string Describe(const std::optional<Kind>& kind) {
    return kind ? std::to_string(static_cast<int>(*kind)) : std::string("the window");
}

// One chord and the action expected for it whichever entry of kFocusKinds has the focus.
struct WindowKeyCase {
    Key key;
    Modifiers modifiers;
    KeyAction action;
};

// Keys that mean the same from every control, drop-down closed.
TEST(KeyMap, WindowKeysActFromEveryControl) {
    const WindowKeyCase cases[] = {
        {Key::Escape, kNoModifier, KeyAction::CloseWindow},
        {Key::Enter, kNoModifier, KeyAction::Inert},
        {Key::Enter, kCtrl, KeyAction::Inert},
        {Key::Enter, kAlt, KeyAction::Inert},
        {Key::KeypadEnter, kNoModifier, KeyAction::Inert},
        {Key::KeypadEnter, kShift, KeyAction::Inert},
        {Key::Tab, kCtrl, KeyAction::NextPage},
        {Key::PageDown, kCtrl, KeyAction::NextPage},
        {Key::Tab, kCtrl | kShift, KeyAction::PreviousPage},
        {Key::PageUp, kCtrl, KeyAction::PreviousPage},
        {Key::Tab, kNoModifier, KeyAction::FocusNext},
        {Key::Tab, kShift, KeyAction::FocusPrevious},
        // Not the page keys: other chords with them are the control's.
        {Key::PageDown, kCtrl | kShift, KeyAction::PassToControl},
        {Key::PageUp, kCtrl | kAlt, KeyAction::PassToControl},
        {Key::Tab, kAlt, KeyAction::PassToControl},
        {Key::PageDown, kNoModifier, KeyAction::PassToControl},
        {Key::Other, kCtrl, KeyAction::PassToControl},
        {Key::F4, kNoModifier, KeyAction::PassToControl},
        {Key::Escape, kShift, KeyAction::PassToControl},
    };
    for (const std::optional<Kind>& focused : kFocusKinds) {
        for (const WindowKeyCase& c : cases) {
            EXPECT_EQ(ActionForKey(c.key, c.modifiers, {focused, false}), c.action)
                << "key " << static_cast<int>(c.key) << " modifiers " << c.modifiers << " on " << Describe(focused);
        }
    }
}

// The arrows never move the focus to another control: a control that uses
// them has them, a button, which has no use for them, takes none, and on the
// tab strip Left and Right pick the tab before or after.
TEST(KeyMap, ArrowsStayInTheControlExceptOnTheTabStrip) {
    for (const std::optional<Kind>& focused : kFocusKinds) {
        for (Key arrow : {Key::Left, Key::Right, Key::Up, Key::Down}) {
            for (Modifiers modifiers : {Modifiers{kNoModifier}, Modifiers{kShift}, Modifiers{kCtrl}, Modifiers{kCtrl | kShift}}) {
                KeyAction expected = focused == Kind::Button ? KeyAction::Inert : KeyAction::PassToControl;
                if (focused == Kind::Tab && modifiers == kNoModifier && arrow == Key::Left)
                    expected = KeyAction::TabBefore;
                if (focused == Kind::Tab && modifiers == kNoModifier && arrow == Key::Right)
                    expected = KeyAction::TabAfter;
                EXPECT_EQ(ActionForKey(arrow, modifiers, {focused, false}), expected)
                    << "arrow " << static_cast<int>(arrow) << " modifiers " << modifiers << " on " << Describe(focused);
            }
        }
    }
}

// Space is a press for a focused button alone; an edit box, for example, has to receive it as a
// character.
TEST(KeyMap, SpacePressesOnlyAButton) {
    for (const std::optional<Kind>& focused : kFocusKinds) {
        EXPECT_EQ(ActionForKey(Key::Space, kNoModifier, {focused, false}),
                  focused == Kind::Button ? KeyAction::PressButton : KeyAction::PassToControl)
            << Describe(focused);
    }
    // With Ctrl held even a button gets the key passed on, so the press is bound to the bare key.
    EXPECT_EQ(ActionForKey(Key::Space, kCtrl, {Kind::Button, false}), KeyAction::PassToControl);
}

TEST(KeyMap, AnOpenDropDownKeepsEscAndEnter) {
    for (Kind combo : {Kind::PickList, Kind::EditableCombo}) {
        for (Modifiers modifiers : {Modifiers{kNoModifier}, Modifiers{kShift}, Modifiers{kCtrl}}) {
            EXPECT_EQ(ActionForKey(Key::Escape, modifiers, {combo, true}), KeyAction::PassToControl);
            EXPECT_EQ(ActionForKey(Key::Enter, modifiers, {combo, true}), KeyAction::PassToControl);
            EXPECT_EQ(ActionForKey(Key::KeypadEnter, modifiers, {combo, true}), KeyAction::PassToControl);
        }
        // The pages still turn; the front end closes the list first.
        EXPECT_EQ(ActionForKey(Key::Tab, kCtrl, {combo, true}), KeyAction::NextPage);
        EXPECT_EQ(ActionForKey(Key::PageUp, kCtrl, {combo, true}), KeyAction::PreviousPage);
    }
}

TEST(KeyMap, EveryLineCanDecide) {
    // No line is shadowed by one before it: each decides its own key in
    // the context it names.
    const std::span<const KeyBinding> map = KeyMap();
    for (size_t line = 0; line < map.size(); ++line) {
        const KeyBinding& binding = map[line];
        // A line that leaves the drop-down state open is tried with the list closed, and one that
        // names no control is tried with the window itself focused.
        const KeyContext context{binding.focused, binding.dropDownOpen.value_or(false)};
        EXPECT_EQ(ActionForKey(binding.key, binding.modifiers, context), binding.action) << "line " << line;
    }
}

TEST(Pages, PageKeysTurnAndOtherActionsDoNot) {
    struct Case {
        KeyAction action;
        int current;
        std::optional<int> page;  // none: no turn
    };
    const Case cases[] = {
        {KeyAction::NextPage, 0, 1},      {KeyAction::NextPage, 3, 0},      {KeyAction::PreviousPage, 0, 3},
        {KeyAction::PreviousPage, 2, 1},  {KeyAction::TabAfter, 1, 2},      {KeyAction::TabAfter, 3, 3},
        {KeyAction::TabBefore, 0, 0},     {KeyAction::TabBefore, 2, 1},     {KeyAction::CloseWindow, 1, {}},
        {KeyAction::FocusNext, 1, {}},    {KeyAction::PassToControl, 1, {}}, {KeyAction::Inert, 1, {}},
        {KeyAction::PressButton, 1, {}},
    };
    for (const Case& c : cases) {
        for (bool dropDownOpen : {false, true}) {
            const std::optional<PageTurn> turn
                = PageTurnFor(c.action, {Kind::PickList, dropDownOpen}, c.current, 4);
            ASSERT_EQ(turn.has_value(), c.page.has_value()) << static_cast<int>(c.action);
            if (turn) {
                EXPECT_EQ(turn->page, *c.page) << static_cast<int>(c.action) << " from page " << c.current;
                // An open drop-down closes as the page turns, as at a click elsewhere.
                EXPECT_EQ(turn->closeDropDown, dropDownOpen);
            }
        }
    }
}

TEST(Pages, StepWrapsOrStops) {
    struct Case {
        int current, step, count;
        bool wrap;
        int expected;
    };
    // Wrapping takes the sum modulo the count: 1 + 9 = 10 gives page 2 of 4, and 0 - 1 gives 3,
    // not the -1 that C++'s % would leave. Without wrapping the result is held in range, so 3 + 1
    // stays at 3. A count of 0 must give 0 and not divide by it.
    const Case cases[] = {
        {0, 1, 4, true, 1},   {3, 1, 4, true, 0},   {0, -1, 4, true, 3},  {2, -1, 4, true, 1},
        {1, 9, 4, true, 2},   {1, -9, 4, true, 0},  {0, -1, 4, false, 0}, {3, 1, 4, false, 3},
        {1, 1, 4, false, 2},  {2, -1, 4, false, 1}, {0, 1, 1, true, 0},   {0, 1, 0, true, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PageAfterStep(c.current, c.step, c.count, c.wrap), c.expected)
            << c.current << " + " << c.step << " of " << c.count << (c.wrap ? " wrapping" : " stopping");
    }
}

TEST(Pages, EveryControlLiesOnItsPage) {
    struct Case {
        std::u16string_view control;
        std::optional<int> page;
    };
    // The page can't be read off a control's name: 按钮2 lies on page 0 and 按钮3 on page 1.
    const Case cases[] = {
        {u"分组框1", 0},      {u"编辑框1", 0},   {u"编辑框27", 0},  {u"编辑框28", 0},   {u"按钮2", 0},
        {u"组合框3", 0},      {u"时钟1", 0},     {u"透明标签33", 0}, {u"超级列表框1", 1}, {u"编辑框__5", 1},
        {u"标签__1", 1},      {u"按钮3", 1},     {u"时钟__1", 1},   {u"选择夹1", std::nullopt},
        {u"没有", std::nullopt}, {u"", std::nullopt},
    };
    for (size_t row = 0; row < std::size(cases); ++row)
        EXPECT_EQ(PageOf(cases[row].control), cases[row].page) << "row " << row;
    // Every control of the form but the tab control is on a page.
    for (const FormControl& control : FormControls())
        EXPECT_EQ(PageOf(control.name).has_value(), control.kind != Kind::Tab);
}

TEST(Pages, FirstFocusOnEachPage) {
    EXPECT_EQ(FirstFocusOnPage(0), u"编辑框1");
    EXPECT_EQ(FirstFocusOnPage(1), u"超级列表框1");
    // The empty pages: the tab strip takes the focus.
    EXPECT_EQ(FirstFocusOnPage(2), u"选择夹1");
    EXPECT_EQ(FirstFocusOnPage(3), u"选择夹1");
    EXPECT_EQ(FirstFocusOnPage(4), u"");
    EXPECT_EQ(FirstFocusOnPage(-1), u"");
}

TEST(Places, ControlsInTheWindowsCoordinates) {
    struct Case {
        std::u16string_view control;
        Rect place;
    };
    // The sums spell out the nested origins. 编辑框1 lies in the group box at (16, 32), so its offset
    // (40, 24) gives (56, 56). 编辑框28 adds a further container at (352, 312): left is 16 + 352 + 88
    // = 456 and top is 32 + 312 + 8 = 352.
    const Case cases[] = {
        {u"选择夹1", {0, 0, 720, 448}},
        {u"分组框1", {16, 32, 680, 400}},
        {u"编辑框1", {16 + 40, 32 + 24, 104, 24}},
        {u"编辑框27", {16 + 576, 32 + 280, 88, 24}},
        {u"编辑框28", {16 + 352 + 88, 32 + 312 + 8, 32, 24}},
        {u"按钮1", {16 + 352 + 176, 32 + 312 + 16, 128, 48}},
        {u"组合框3", {16 + 176 + 72, 32 + 312 + 40, 64, 20}},
        {u"超级列表框1", {14, 32, 688, 400}},
        {u"编辑框__5", {264, 104, 184, 120}},
    };
    for (const Case& c : cases) {
        // Stops the test before an empty result is dereferenced.
        const std::optional<Rect> place = PlaceInWindow(c.control);
        ASSERT_TRUE(place);
        EXPECT_EQ(place->left, c.place.left);
        EXPECT_EQ(place->top, c.place.top);
        EXPECT_EQ(place->width, c.place.width);
        EXPECT_EQ(place->height, c.place.height);
    }
    EXPECT_FALSE(PlaceInWindow(u"没有"));
}

TEST(Places, TheWindowOpensCentred) {
    struct Case {
        Point origin;
        Size screen;
        Point expected;
    };
    // The figures fit a window 723 wide and 490 high: (1280 - 723) / 2 = 278.5 becomes 278, and
    // (600 - 723) / 2 = -61.5 becomes -61. The screen's origin is added after halving, as the row
    // with origin 1280 shows.
    const Case cases[] = {
        {{0, 0}, {1280, 800}, {278, 155}},
        {{0, 0}, {1920, 1080}, {598, 295}},
        {{0, 0}, {1024, 768}, {150, 139}},
        {{1280, 0}, {1280, 1024}, {1280 + 278, 267}},
        // A screen smaller than the window: the halves truncate toward zero.
        {{0, 0}, {600, 400}, {-61, -45}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredFrame(c.origin, c.screen, kWindowOuterSize), c.expected) << c.screen.width;
}

TEST(Places, DropDownReachesItsHeight) {
    EXPECT_EQ(DropDownLines(20, 17), 8);  // 140 pixels of list: eight whole lines
    EXPECT_EQ(DropDownLines(20, 20), 7);
    // 140 / 141 is 0 whole lines, raised to the minimum of one.
    EXPECT_EQ(DropDownLines(20, 141), 1);
    // A line height of 0 counts as one pixel, which gives 140 lines and avoids dividing by zero.
    EXPECT_EQ(DropDownLines(20, 0), 140);
    EXPECT_EQ(DropDownLines(200, 17), 1);
}

}  // namespace
}  // namespace ui
