// The window as a screen reader and the desktop meet it, against the front
// end this program is linked with: the names the controls of page 1 are
// heard by, as the form states them, and the window's place, size and focus
// across a minimise.
#include <map>
#include <string>
#include <vector>

#include "sim/tests/contract/contract.h"
#include "ui/testing/written_form.h"

namespace contract {
namespace {

class Window : public ContractTest {};

// The controls a screen reader reaches on page 1, as the keyboard does: the
// focus order as the form states it, less the list, which lives on page 2.
std::vector<std::u16string> PageOneControls() {
    std::vector<std::u16string> controls;
    for (const std::u16string& name : ui::testing::WrittenFocusOrder()) {
        if (ui::testing::WrittenPageOf(name) == 1)
            controls.push_back(name);
    }
    return controls;
}

// A name as a screen reader speaks it: a label's closing colon, which
// labels carry where they name a control (电脑系统：), is punctuation.
std::u16string Spoken(std::u16string name) {
    if (name.size() > 1 && name.back() == u'：')
        name.pop_back();
    return name;
}

TEST_F(Window, EveryControlOfPageOneIsHeardByANameOfItsOwn) {
    driver->Build(true);
    driver->Show();
    const std::vector<std::u16string> controls = PageOneControls();
    ASSERT_EQ(controls.size(), 34u);  // 27 grid boxes, 4 combo boxes, 编辑框28 and 2 buttons
    std::map<std::u16string, std::u16string> heard;  // name -> the control heard by it
    for (const std::u16string& control : controls) {
        SCOPED_TRACE(Describe(control));
        ASSERT_TRUE(driver->Visible(control));
        const std::u16string name = Spoken(driver->AccessibleName(control));
        EXPECT_FALSE(name.empty());
        EXPECT_EQ(name, ui::testing::WrittenNameOf(control)) << Describe(name);
        const auto [same, added] = heard.emplace(name, control);
        EXPECT_TRUE(added) << "heard as " << Describe(name) << " like " << Describe(same->second);
    }
    // The list, on its own page, by its own name.
    driver->SelectPage(1);
    const std::u16string list = Spoken(driver->AccessibleName(u"超级列表框1"));
    EXPECT_EQ(list, u"全国代理IP列表") << Describe(list);
    EXPECT_EQ(heard.count(list), 0u);
}

TEST_F(Window, AMinimisedWindowComesBackWhereItWasWithItsFocus) {
    driver->Build(true);
    driver->Show();
    ASSERT_TRUE(driver->RunUntil([&] { return driver->FocusedControl() == u"编辑框1"; }, kWaitMs))
        << "the window takes the keyboard with the focus in 编辑框1; it is in " << Describe(driver->FocusedControl());
    // Moved away from the centre where the program puts it, and the focus in
    // a box of row 2.
    const ui::Rect shown = driver->WindowFrame();
    ASSERT_TRUE(driver->MoveWindowTo(shown.left + 40, shown.top + 30));
    driver->Focus(u"编辑框5");
    ASSERT_TRUE(driver->RunUntil([&] { return driver->FocusedControl() == u"编辑框5"; }, kWaitMs));
    const ui::Rect before = driver->WindowFrame();
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(driver->Minimise()) << "the window was not minimised";
        ASSERT_NE(driver->FocusedControl(), u"编辑框5") << "the desktop left the keyboard with the minimised window";
        ASSERT_TRUE(driver->Restore()) << "the window was not restored";
        EXPECT_TRUE(driver->RunUntil([&] { return driver->FocusedControl() == u"编辑框5"; }, kWaitMs))
            << "the focus is in " << Describe(driver->FocusedControl());
        const ui::Rect after = driver->WindowFrame();
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.width, before.width);
        EXPECT_EQ(after.height, before.height);
    }
}

}  // namespace
}  // namespace contract
