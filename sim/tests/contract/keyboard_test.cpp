// The keys the window handles and the pages, against the front end this
// program is linked with, each key pressed as the keyboard delivers it: Tab
// and Shift+Tab walk the focus order of the page on screen and wrap; Ctrl+Tab
// and Ctrl+PageDown turn to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to
// the one before, wrapping, from whatever has the focus; Left and Right on
// the tab strip go up to the ends; Esc closes the window; Enter presses
// nothing and moves nothing but picks the line of an open drop-down; Space
// presses the focused button; the arrows never leave a control. A page
// turned shows its controls alone and gives the focus to its first one.
#include <cctype>
#include <string>
#include <vector>

#include "sim/tests/contract/contract.h"
#include "ui/form.h"
#include "ui/testing/written_form.h"

namespace contract {
namespace {

using ui::Key;
using ui::testing::Keystroke;

constexpr int kPages = 4;
constexpr char16_t kTabs[] = u"选择夹1";
constexpr char16_t kList[] = u"超级列表框1";

std::string KeyName(const Keystroke& keystroke) {
    static const char* const names[] = {"Tab",   "Enter", "keypad Enter", "Esc",    "Space",    "Left",
                                        "Right", "Up",    "Down",         "PageUp", "PageDown", "F4"};
    std::string text;
    if (keystroke.ctrl)
        text += "Ctrl+";
    if (keystroke.alt)
        text += "Alt+";
    if (keystroke.shift)
        text += "Shift+";
    return text + names[static_cast<int>(keystroke.key)];
}

// The controls that take part in the focus order on page `page` (0-based),
// in that order, as the form states it: the list alone on page 2, every
// other one on page 1, none on the empty pages.
std::vector<std::u16string> CycleOn(int page) {
    std::vector<std::u16string> cycle;
    for (const std::u16string& name : ui::testing::WrittenFocusOrder()) {
        if (ui::testing::WrittenPageOf(name) == page + 1)
            cycle.push_back(name);
    }
    return cycle;
}

// What has the focus once a page is turned to: its first control of the
// order, and on the empty pages the tab strip.
std::u16string FirstOn(int page) {
    const std::vector<std::u16string> cycle = CycleOn(page);
    return cycle.empty() ? std::u16string(kTabs) : cycle.front();
}

// Controls that show on one page only, or never.
struct OnPage {
    std::u16string_view control;
    int page;  // 0-based; -1: never on screen
};
const OnPage kShownOn[] = {{u"编辑框1", 0},  {u"分组框1", 0}, {u"分组框4", 0},   {u"组合框3", 0},
                           {u"按钮2", 0},    {u"透明标签33", 0}, {kList, 1},   {u"按钮3", -1},
                           {u"编辑框__5", -1}, {u"标签__1", -1}};

// A place the focus can be in before a key: a control on its page, or the tab
// strip of an empty page (`control` empty).
struct Place {
    int page;
    std::u16string_view control;
    const char* kind;
};
const Place kEveryKindOfControl[] = {
    {0, u"编辑框1", "a keyword box"},
    {0, u"编辑框26", "a title box"},
    {0, u"编辑框27", "a count box"},
    {0, u"组合框1", "a pick list"},
    {0, u"组合框2", "another pick list"},
    {0, u"组合框4", "an editable combo box"},
    {0, u"组合框3", "another editable combo box"},
    {0, u"编辑框28", "the page-count box"},
    {0, u"按钮1", "the start button"},
    {0, u"按钮2", "the pause button"},
    {1, kList, "the list"},
    {2, {}, "the tab strip of page 3"},
    {3, {}, "the tab strip of page 4"},
};

class Keyboard : public ContractTest {
protected:
    void SetUp() override {
        ShowAnsweringMessageBoxes();
        ASSERT_TRUE(driver->RunUntil([&] { return driver->FocusedControl() == u"编辑框1"; }, kWaitMs))
            << "the window takes the keyboard with the focus in 编辑框1; it is in "
            << Describe(driver->FocusedControl());
    }

    // Puts the focus where a case starts: the page picked as a click on its
    // tab does, then the control given focused as a click on it does.
    void GoTo(const Place& place) {
        driver->SelectPage(place.page);
        const std::u16string want = place.control.empty() ? std::u16string(kTabs) : std::u16string(place.control);
        if (!place.control.empty())
            driver->Focus(place.control);
        ASSERT_TRUE(driver->RunUntil([&] { return driver->FocusedControl() == want; }, kWaitMs))
            << "the focus is in " << Describe(driver->FocusedControl()) << ", not in "
            << Describe(want);
    }

    // Page `page` on screen alone, only its controls shown (the hidden ones
    // never), and the focus on its first control.
    void ExpectPage(int page) {
        for (int other = 0; other < kPages; ++other)
            EXPECT_EQ(driver->Visible(ui::PageName(kTabs, other)), other == page) << "page " << other + 1;
        for (const OnPage& control : kShownOn)
            EXPECT_EQ(driver->Visible(control.control), control.page == page) << Describe(control.control);
        EXPECT_EQ(driver->FocusedControl(), FirstOn(page)) << "the focus is in "
                                                           << Describe(driver->FocusedControl());
    }

    // Tab round the page's cycle and back with Shift+Tab, from its first
    // control, wrapping at both ends; on an empty page both leave the focus
    // on the tab strip and the page where it is.
    void ExpectTheCycleOf(int page) {
        std::vector<std::u16string> cycle = CycleOn(page);
        if (cycle.empty())
            cycle.emplace_back(kTabs);
        const size_t size = cycle.size();
        ASSERT_EQ(driver->FocusedControl(), cycle.front());
        for (size_t step = 1; step <= size; ++step) {
            driver->Press({Key::Tab});
            ASSERT_EQ(driver->FocusedControl(), cycle[step % size]) << "after Tab number " << step << " from "
                                                                    << Describe(cycle.front());
        }
        for (size_t step = 1; step <= size; ++step) {
            driver->Press({Key::Tab, false, true});
            ASSERT_EQ(driver->FocusedControl(), cycle[(size - step % size) % size])
                << "after Shift+Tab number " << step << " from " << Describe(cycle.front());
        }
        EXPECT_TRUE(driver->Visible(ui::PageName(kTabs, page)));
    }

    // Counts the presses of both buttons from now on.
    void CountClicks() {
        driver->WatchClicks(u"按钮1", [this] { ++clicks[0]; });
        driver->WatchClicks(u"按钮2", [this] { ++clicks[1]; });
    }

    int clicks[2] = {0, 0};
};

TEST_F(Keyboard, TheWindowFirstGivesTheFocusToTheFirstKeywordBox) {
    EXPECT_EQ(driver->FocusedControl(), u"编辑框1");
    ExpectPage(0);
}

// Reached by a click on its tab, or by Ctrl+PageDown from the page before,
// every page shows alone with the focus on its first control, and Tab and
// Shift+Tab walk its cycle.
TEST_F(Keyboard, TabAndShiftTabWalkTheOrderOfThePageOnScreenAndWrap) {
    for (int page : {0, 1, 2, 3}) {
        SCOPED_TRACE("page " + std::to_string(page + 1) + " picked by a click on its tab");
        driver->SelectPage(page);
        ExpectPage(page);
        ExpectTheCycleOf(page);
        ExpectPage(page);
    }
    for (int page : {0, 1, 2, 3}) {
        SCOPED_TRACE("page " + std::to_string(page + 1) + " turned to with Ctrl+PageDown");
        driver->Press({Key::PageDown, true});
        ExpectPage(page);
        ExpectTheCycleOf(page);
        ExpectPage(page);
    }
}

TEST_F(Keyboard, ThePageKeysTurnThePagesFromEveryKindOfControlAndWrap) {
    struct PageKey {
        Keystroke keystroke;
        int step;
    };
    const PageKey keys[] = {
        {{Key::Tab, true}, 1},
        {{Key::PageDown, true}, 1},
        {{Key::Tab, true, true}, -1},
        {{Key::PageUp, true}, -1},
    };
    for (const PageKey& key : keys) {
        for (const Place& place : kEveryKindOfControl) {
            SCOPED_TRACE(KeyName(key.keystroke) + " from " + place.kind + " on page " + std::to_string(place.page + 1));
            GoTo(place);
            driver->Press(key.keystroke);
            ExpectPage((place.page + key.step + kPages) % kPages);
            EXPECT_TRUE(driver->WindowOpen());
        }
    }
}

// On the tab strip of an empty page Left and Right pick the tab before or
// after, as a click on it does, and stop at the last; the tabs still answer
// clicks afterwards.
TEST_F(Keyboard, TheArrowsOnTheTabStripTurnThePagesUpToTheEnd) {
    driver->SelectPage(2);
    ExpectPage(2);
    const struct {
        Key key;
        int page;
    } steps[] = {{Key::Right, 3}, {Key::Right, 3}, {Key::Left, 2}, {Key::Right, 3}, {Key::Left, 2}, {Key::Left, 1}};
    for (const auto& step : steps) {
        SCOPED_TRACE(KeyName({step.key}) + " to page " + std::to_string(step.page + 1));
        driver->Press({step.key});
        ExpectPage(step.page);
    }
    for (int page : {2, 3, 0, 2, 1}) {
        SCOPED_TRACE("a click on tab " + std::to_string(page + 1));
        driver->SelectPage(page);
        ExpectPage(page);
    }
}

TEST_F(Keyboard, EnterPressesNothingAndMovesNothing) {
    CountClicks();
    driver->Type(u"编辑框1", u"关键词");
    driver->Type(u"编辑框28", u"12");
    const std::u16string_view controls[] = {u"编辑框1", u"编辑框2", u"编辑框27", u"编辑框28", u"组合框1",
                                            u"组合框3", u"按钮1",   u"按钮2"};
    for (std::u16string_view control : controls) {
        for (Key key : {Key::Enter, Key::KeypadEnter}) {
            SCOPED_TRACE(KeyName({key}) + " in " + Describe(control));
            GoTo({0, control, ""});
            const std::u16string shown = driver->Shown(control);
            driver->Press({key});
            EXPECT_EQ(driver->FocusedControl(), control);
            EXPECT_EQ(driver->Shown(control), shown);
            EXPECT_TRUE(driver->WindowOpen());
        }
    }
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 0);
    EXPECT_TRUE(driver->SeenMessageBoxes().empty());
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
}

// The drop-down opened from the keyboard (F4, or Alt+Down), a line picked
// with the arrows and Enter: the drop-down closes showing that line, a blank
// one leaving the field empty, and the focus stays.
TEST_F(Keyboard, EnterPicksTheLineOfAnOpenDropDown) {
    CountClicks();
    const struct {
        std::u16string_view combo;
        Keystroke open;
        Key arrow;
        int times;
        std::u16string_view picked;
    } picks[] = {
        // The pick lists from the line they show.
        {u"组合框1", {Key::F4}, Key::Down, 1, u"win7"},
        {u"组合框1", {Key::Down, false, false, true}, Key::Down, 1, u"win8"},
        {u"组合框2", {Key::Down, false, false, true}, Key::Down, 1, u""},
        {u"组合框2", {Key::F4}, Key::Up, 1, u"一词一换"},
        // The editable ones, which show no line at first: Down past the end
        // stops on the last line, then Up goes back.
        {u"组合框4", {Key::F4}, Key::Down, 3, u"win8"},
        {u"组合框4", {Key::Down, false, false, true}, Key::Up, 1, u"win7"},
        {u"组合框3", {Key::Down, false, false, true}, Key::Down, 3, u""},
        {u"组合框3", {Key::F4}, Key::Up, 2, u"一词一换"},
    };
    for (const auto& pick : picks) {
        SCOPED_TRACE(KeyName(pick.open) + " on " + Describe(pick.combo) + ", " + KeyName({pick.arrow}) + " "
                     + std::to_string(pick.times) + " times and Enter");
        GoTo({0, pick.combo, ""});
        driver->Press(pick.open);
        ASSERT_TRUE(driver->RunUntil([&] { return driver->DroppedDown(pick.combo); }, kWaitMs))
            << "the drop-down did not open";
        for (int step = 0; step < pick.times; ++step)
            driver->Press({pick.arrow});
        EXPECT_TRUE(driver->DroppedDown(pick.combo));
        driver->Press({Key::Enter});
        EXPECT_TRUE(driver->RunUntil([&] { return !driver->DroppedDown(pick.combo); }, kWaitMs))
            << "the drop-down stayed open";
        EXPECT_EQ(driver->Shown(pick.combo), pick.picked) << Describe(driver->Shown(pick.combo));
        EXPECT_EQ(driver->FocusedControl(), pick.combo);
        EXPECT_TRUE(driver->WindowOpen());
    }
    EXPECT_EQ(clicks[0] + clicks[1], 0);
    EXPECT_TRUE(driver->SeenMessageBoxes().empty());
}

// With a drop-down open, Esc closes the list and leaves the window open; the
// page keys close it and turn the page.
TEST_F(Keyboard, AnOpenDropDownTakesEscAndThePageKeysStillTurn) {
    const struct {
        std::u16string_view combo;
        Keystroke keystroke;
        int page;  // the page on screen afterwards
    } cases[] = {
        {u"组合框1", {Key::Escape}, 0},
        {u"组合框4", {Key::Escape}, 0},
        {u"组合框2", {Key::Tab, true}, 1},
        {u"组合框3", {Key::PageUp, true}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(KeyName(c.keystroke) + " on " + Describe(c.combo) + " dropped down");
        GoTo({0, c.combo, ""});
        driver->Press({Key::F4});
        ASSERT_TRUE(driver->RunUntil([&] { return driver->DroppedDown(c.combo); }, kWaitMs))
            << "the drop-down did not open";
        driver->Press(c.keystroke);
        EXPECT_TRUE(driver->RunUntil([&] { return !driver->DroppedDown(c.combo); }, kWaitMs))
            << "the drop-down stayed open";
        EXPECT_TRUE(driver->WindowOpen());
        if (c.page == 0) {
            // The list closed, and nothing else: the box keeps the focus on its page.
            EXPECT_TRUE(driver->Visible(c.combo));
            EXPECT_EQ(driver->FocusedControl(), c.combo);
        } else {
            ExpectPage(c.page);
            driver->SelectPage(0);
        }
    }
    EXPECT_TRUE(driver->SeenMessageBoxes().empty());
}

// Space presses the focused button as a click does: 按钮1 runs its routine,
// which with an empty grid says so in a message box; 按钮2 runs nothing.
TEST_F(Keyboard, SpacePressesTheFocusedButton) {
    CountClicks();
    GoTo({0, u"按钮2", ""});
    driver->Press({Key::Space});
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 1);
    EXPECT_TRUE(driver->SeenMessageBoxes().empty());
    EXPECT_EQ(driver->TimerPeriod(u"时钟1"), 0);
    EXPECT_EQ(driver->FocusedControl(), u"按钮2");

    GoTo({0, u"按钮1", ""});
    driver->Press({Key::Space});
    ASSERT_TRUE(driver->RunUntil([&] { return driver->SeenMessageBoxes().size() == 1; }, kWaitMs))
        << "按钮1 ran no routine";
    EXPECT_EQ(driver->SeenMessageBoxes().front().text, u"关键词与标题不能为空");
    EXPECT_EQ(clicks[0], 1);
    EXPECT_EQ(clicks[1], 1);
}

TEST_F(Keyboard, TheArrowsNeverMoveTheFocusToAnotherControl) {
    CountClicks();
    for (const Place& place : kEveryKindOfControl) {
        if (place.control.empty())
            continue;  // on the tab strip they turn the pages
        for (Key key : {Key::Left, Key::Right, Key::Up, Key::Down}) {
            SCOPED_TRACE(KeyName({key}) + " in " + place.kind);
            GoTo(place);
            driver->Press({key});
            EXPECT_EQ(driver->FocusedControl(), place.control)
                << "the focus is in " << Describe(driver->FocusedControl());
            EXPECT_TRUE(driver->Visible(ui::PageName(kTabs, place.page)));
        }
    }
    EXPECT_EQ(clicks[0] + clicks[1], 0);
}

class Esc : public Keyboard, public ::testing::WithParamInterface<Place> {};

// At once, asking nothing, and whatever was typed.
TEST_P(Esc, ClosesTheWindow) {
    driver->Type(u"编辑框1", u"关键词");
    GoTo(GetParam());
    driver->Press({Key::Escape});
    EXPECT_TRUE(driver->RunUntil([&] { return !driver->WindowOpen(); }, kWaitMs)) << "the window is still open";
    EXPECT_TRUE(driver->SeenMessageBoxes().empty());
}

INSTANTIATE_TEST_SUITE_P(FromEveryKindOfControl, Esc, ::testing::ValuesIn(kEveryKindOfControl),
                         [](const ::testing::TestParamInfo<Place>& info) {
                             std::string name;
                             for (char c : std::string(info.param.kind))
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// What was typed and picked stays through every page and back, whichever
// way the pages are turned.
TEST_F(Keyboard, TurningThePagesChangesNoContent) {
    driver->Type(u"编辑框1", u"关键词");
    driver->Type(u"编辑框27", u"7");
    GoTo({0, u"组合框1", ""});
    driver->Press({Key::Down});
    driver->Press({Key::Down});
    ASSERT_EQ(driver->Shown(u"组合框1"), u"win8");
    for (int page : {1, 2, 3, 0})
        driver->SelectPage(page);
    for (int turn = 0; turn < kPages; ++turn)
        driver->Press({Key::PageDown, true});
    for (int turn = 0; turn < kPages; ++turn)
        driver->Press({Key::Tab, true, true});
    ExpectPage(0);
    EXPECT_EQ(driver->Shown(u"编辑框1"), u"关键词");
    EXPECT_EQ(driver->Shown(u"编辑框27"), u"7");
    EXPECT_EQ(driver->Shown(u"组合框1"), u"win8");
}

// Minimised and restored, the focus is back where it was and the keys go on
// from there: Tab to the next control, the arrows on the tab strip.
TEST_F(Keyboard, TheKeysGoOnFromTheFocusAfterAMinimiseAndRestore) {
    GoTo({0, u"编辑框5", ""});
    ASSERT_TRUE(driver->Minimise()) << "the window was not minimised";
    ASSERT_TRUE(driver->Restore()) << "the window was not restored";
    ASSERT_TRUE(driver->RunUntil([&] { return driver->FocusedControl() == u"编辑框5"; }, kWaitMs))
        << "the focus is in " << Describe(driver->FocusedControl());
    driver->Press({Key::Tab});
    EXPECT_EQ(driver->FocusedControl(), u"编辑框4");  // row 2 from right to left

    GoTo({2, {}, ""});
    ASSERT_TRUE(driver->Minimise()) << "the window was not minimised";
    ASSERT_TRUE(driver->Restore()) << "the window was not restored";
    ASSERT_TRUE(driver->RunUntil([&] { return driver->FocusedControl() == kTabs; }, kWaitMs))
        << "the focus is in " << Describe(driver->FocusedControl());
    driver->Press({Key::Right});
    ExpectPage(3);
    driver->Press({Key::PageDown, true});
    ExpectPage(0);
}

}  // namespace
}  // namespace contract
