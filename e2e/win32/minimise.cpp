// Minimise: the focus after minimise and restore.
#include "e2e/win32/program.h"

namespace e2e {
namespace {

// Minimised and restored, as the caption's minimise button and the taskbar
// do it: the focus comes back to the control that had it.
TEST(EndToEnd, Minimise) {
    Program program;
    program.Start();
    HWND window = program.Window();
    HWND title = program.At(u"编辑框5");
    program.ExpectFocus(program.At(u"编辑框1"), "the window takes the keyboard with the focus in 编辑框1");
    Program::Click(title);
    program.ExpectFocus(title, "a click puts the focus in 编辑框5");
    for (int round = 1; round <= 2; ++round) {
        const std::string when = round == 1 ? "" : " again";
        PostMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        EXPECT_TRUE(WaitFor([&] { return IsIconic(window) != FALSE; }, "the window to be minimised"))
            << "the window is minimised" << when;
        PostMessageW(window, WM_SYSCOMMAND, SC_RESTORE, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsIconic(window) && IsWindowVisible(window); }, "the window to be restored"))
            << "the window is restored" << when;
        program.ExpectFocus(title, "after minimise and restore, the focus is back in 编辑框5");
        const std::wstring typed(static_cast<size_t>(round), L'5');
        Program::KeyText(L"5");
        EXPECT_TRUE(WaitFor([&] { return TextOf(title) == typed; }, "the typed key in 编辑框5")) << "and keys go to it";
    }
    Program::Key(VK_ESCAPE);
    EXPECT_EQ(program.Finish(), 0u) << "Esc closes the window: exit code 0";
}

}  // namespace
}  // namespace e2e
