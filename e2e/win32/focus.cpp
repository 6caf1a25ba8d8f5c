// Focus: the focus after each message box, closed by Enter, Esc and a
// click, and after a box over a box, with keys and clicks as the keyboard
// and mouse send them.
#include "e2e/win32/program.h"

namespace e2e {
namespace {

// The focus after every message box, closed by Enter, Esc and a click: it
// comes back to the control that had it when the box opened, with keys and
// clicks as the keyboard and mouse give them.
TEST(EndToEnd, Focus) {
    Program program;
    program.Start();
    HWND keyword = program.At(u"编辑框1");
    HWND count = program.At(u"编辑框3");
    HWND start = program.At(u"按钮1");
    const auto setCount = [&](const wchar_t* text) { SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)); };
    program.ExpectFocus(keyword, "the window takes the keyboard with the focus in 编辑框1");

    // A click on the start button gives it the focus; the empty grid is
    // refused. Enter closes the box.
    Program::Click(start);
    HWND box = program.ExpectMessageBox(L"关键词与标题不能为空");
    if (box) {
        Program::Key(VK_RETURN);
        program.ExpectClosed(box, "Enter");
    }
    program.ExpectFocus(start, "after the box closed by Enter, the focus is back on 按钮1");

    // A keyword typed; the start button clicked. Esc closes the box, and the
    // run begins far from the limit.
    Program::Click(keyword);
    program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
    Program::KeyText(L"手机");
    EXPECT_TRUE(WaitFor([&] { return TextOf(keyword) == L"手机"; }, "the typed keyword in 编辑框1")) << "typed keys reach 编辑框1";
    Program::Click(start);
    if ((box = program.ExpectMessageBox(L"已开始优化")) != nullptr) {
        Program::Key(VK_ESCAPE);
        program.ExpectClosed(box, "Esc");
    }
    program.ExpectFocus(start, "after the box closed by Esc, the focus is back on 按钮1");

    // The limit message, opened by a tick of the click timer while the focus
    // is in a box. A click on its button closes it.
    Program::Click(keyword);
    program.ExpectFocus(keyword, "a click puts the focus in 编辑框1");
    setCount(L"49");  // the next tick reaches the limit
    if ((box = program.ExpectMessageBox(L"每天只能优化50次，请明天再试")) != nullptr) {
        Program::Click(GetDlgItem(box, IDOK));
        program.ExpectClosed(box, "a click");
    }
    program.ExpectFocus(keyword, "after the limit message from a tick closed by a click, the focus is back in 编辑框1");
    Program::KeyText(L"1");
    EXPECT_TRUE(WaitFor([&] { return TextOf(keyword) == L"手机1"; }, "the next typed key in 编辑框1")) << "and keys go to it";

    // A box over a box: with the run going, start clicked again opens the
    // start message, and a tick behind it opens the limit message over it.
    setCount(L"0");
    Program::Click(start);
    if ((box = program.ExpectMessageBox(L"已开始优化")) != nullptr) {
        Program::Key(VK_RETURN);
        program.ExpectClosed(box, "Enter");
    }
    program.ExpectFocus(start, "after the box closed by Enter, the focus is back on 按钮1");
    Program::Click(start);
    HWND outer = program.ExpectMessageBox(L"已开始优化");
    setCount(L"49");  // the next tick, behind the open box, reaches the limit
    HWND inner = program.ExpectMessageBox(L"每天只能优化50次，请明天再试");
    if (outer && inner) {
        EXPECT_TRUE(IsWindowVisible(outer)) << "the limit message opened over the start message";
        Program::Key(VK_ESCAPE);
        program.ExpectClosed(inner, "Esc");
        program.ExpectFocus(outer, GetDlgItem(outer, IDOK), "the start message under it has the keyboard again");
        Program::Click(GetDlgItem(outer, IDOK));
        program.ExpectClosed(outer, "a click");
        program.ExpectFocus(start, "after both boxes closed, the focus is back on 按钮1");
        // Closing the start message started the click timer anew: its first
        // tick reaches the limit once more.
        if ((box = program.ExpectMessageBox(L"每天只能优化50次，请明天再试")) != nullptr) {
            Program::Key(VK_RETURN);
            program.ExpectClosed(box, "Enter");
        }
        program.ExpectFocus(start, "after the limit message closed by Enter, the focus is back on 按钮1");
    }

    Program::Key(VK_ESCAPE);
    EXPECT_EQ(program.Finish(), 0u) << "Esc closes the window: exit code 0";
}

}  // namespace
}  // namespace e2e
