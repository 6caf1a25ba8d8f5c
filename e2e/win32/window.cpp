// Window: the frame, place, size and pages, and the border of every edit
// box of page 1 on screen (at the prefix's dots per inch).
#include <cstdlib>

#include "e2e/win32/program.h"

namespace e2e {

namespace {

// The border of an edit box on screen: its top rows have the colours of its
// left column and its bottom rows those of its right column, all along, so
// nothing drawn after the box (a group box's frame or face) covers it.
void CheckEditBorder(const Program& program, std::u16string_view name) {
    const std::string label = Utf8(name);
    HWND box = program.At(name);
    RECT rect{};
    GetWindowRect(box, &rect);
    const ScreenCapture shot(rect);
    const int w = shot.Width();
    const int h = shot.Height();
    std::string wrong;
    for (int depth = 0; depth < 2 && wrong.empty(); ++depth) {
        const uint32_t top = shot.At(depth, h / 2);
        const uint32_t bottom = shot.At(w - 1 - depth, h / 2);
        for (int x = 2; x < w - 2 && wrong.empty(); ++x) {
            if (shot.At(x, depth) != top)
                wrong = "row " + std::to_string(depth) + " at x " + std::to_string(x) + " is " + Hex(shot.At(x, depth))
                        + ", its left edge " + Hex(top);
            else if (shot.At(x, h - 1 - depth) != bottom)
                wrong = "row " + std::to_string(h - 1 - depth) + " at x " + std::to_string(x) + " is "
                        + Hex(shot.At(x, h - 1 - depth)) + ", its right edge " + Hex(bottom);
        }
    }
    EXPECT_EQ(wrong, "") << label << ": its border on screen is whole at " << Dpi() << " dpi";
}

TEST(EndToEnd, Window) {
    Program program;
    program.Start();
    HWND window = program.Window();
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    EXPECT_TRUE((style & WS_MINIMIZEBOX) && !(style & WS_MAXIMIZEBOX) && !(style & WS_THICKFRAME) && (style & WS_SYSMENU))
        << "fixed frame with a minimise button, no maximise button";
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, Scale(ui::kClientSize.width)) << "the client area's width at " << Dpi() << " dpi";
    EXPECT_EQ(client.bottom, Scale(ui::kClientSize.height)) << "the client area's height at " << Dpi() << " dpi";
    RECT frame{};
    GetWindowRect(window, &frame);
    const ui::Point centred
        = ui::CentredFrame({0, 0}, {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)},
                           {Scale(ui::kWindowOuterSize.width), Scale(ui::kWindowOuterSize.height)});
    EXPECT_TRUE(std::abs(frame.left - centred.x) <= 1 && std::abs(frame.top - centred.y) <= 1)
        << "placed at " << frame.left << "," << frame.top << ", centred by the rule at " << centred.x << ","
        << centred.y;
    const std::vector<std::wstring> titles = program.TabTitles();
    std::string read;
    for (const std::wstring& title : titles)
        read += "\"" + Utf8(title) + "\" ";
    EXPECT_TRUE(titles == (std::vector<std::wstring>{L"软件说明", L"全国代理IP", L"设置", L"留言"}))
        << "the four page titles, read " << read;
    HWND keyword = program.At(u"编辑框1");
    RECT box{};
    GetWindowRect(keyword, &box);
    const ui::Rect place = probe::FormPlace(u"编辑框1");
    EXPECT_EQ(box.right - box.left, Scale(place.width)) << "编辑框1 scales with the screen";
    EXPECT_EQ(box.bottom - box.top, Scale(place.height)) << "编辑框1 scales with the screen";
    EXPECT_EQ(Utf8(TextOf(program.At(u"编辑框3"))), "0") << "initial text of the grid";
    EXPECT_EQ(Utf8(TextOf(program.At(u"组合框1"))), "xp") << "initial text of 组合框1";
    EXPECT_EQ(Utf8(TextOf(program.At(u"组合框2"))), "一词一换") << "initial text of 组合框2";
    EXPECT_EQ(Utf8(TextOf(program.At(u"组合框4"))), "") << "initial text of 组合框4";
    // Every edit box of page 1 as painted at start-up: the group boxes that
    // hold them paint nothing over them.
    EXPECT_TRUE(program.WaitUntilPainted()) << "the window is painted";
    for (const ui::FormControl& control : ui::FormControls()) {
        if (control.kind == ui::Kind::EditBox && !control.hidden)
            CheckEditBorder(program, control.name);
    }
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Finish(), 0u) << "closed with its close box: exit code 0";
}

}  // namespace
}  // namespace e2e
