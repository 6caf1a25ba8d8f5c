// Run: start-up, the proxy list filled by the loading run, a run to the
// daily limit with its messages, and Esc.
#include "e2e/win32/program.h"

namespace e2e {
namespace {

// Waits until the moment `momentMs` has passed, and then until the program
// has handled every message that waited for it by then: a character posted
// to `marker` (编辑框28, a box nothing reads) after them shows once the
// program's loop has come to it, and the box is emptied again. A tick that
// fell due by the moment has been handled by then.
void WaitPastInProgram(HWND marker, int64_t momentMs) {
    if (const int64_t left = momentMs - NowMs(); left > 0)
        Sleep(static_cast<DWORD>(left));
    PostMessageW(marker, WM_CHAR, L'x', 1);
    EXPECT_TRUE(WaitFor([&] { return TextOf(marker) == L"x"; }, "the program to handle a character posted to 编辑框28"));
    SendMessageW(marker, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
}

TEST(EndToEnd, Run) {
    Program program;
    program.Start();
    const int64_t shownAt = NowMs();
    HWND marker = program.At(u"编辑框28");

    program.PickPage(1);
    HWND list = program.At(u"超级列表框1");
    ASSERT_TRUE(list && IsWindowVisible(list)) << "page 全国代理IP shows the list";
    const bool filled = WaitFor([&] { return SendMessageW(list, LVM_GETITEMCOUNT, 0, 0) == 100; }, "the list to hold 100 rows");
    EXPECT_TRUE(filled) << "the list fills with 100 rows";
    std::printf("   the list filled %lld ms after the window was shown\n", static_cast<long long>(NowMs() - shownAt));
    // Another tick of the loading run would come 10 ms after the one that
    // filled the list: watched until then and 290 ms more, nothing more comes.
    WaitPastInProgram(marker, NowMs() + 300);
    EXPECT_EQ(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 100) << "and stays at 100 rows";
    EXPECT_EQ(Utf8(program.Cell(list, 0, 0)), "1") << "ids run from 1 to 100";
    EXPECT_EQ(Utf8(program.Cell(list, 99, 0)), "100") << "ids run from 1 to 100";
    EXPECT_EQ(Utf8(program.Cell(list, 0, 2)), "NA") << "row 1 reads NA and 支持√";
    EXPECT_EQ(Utf8(program.Cell(list, 0, 4)), "支持√") << "row 1 reads NA and 支持√";
    const std::wstring line = program.Cell(list, 0, 1);
    EXPECT_TRUE(line.size() > 3 && line.substr(line.size() - 3) == L"-10") << "row 1 is the line with counter 10: " << Utf8(line);

    program.PickPage(0);
    HWND keyword = program.At(u"编辑框1");
    HWND count = program.At(u"编辑框3");
    HWND start = program.At(u"按钮1");
    ASSERT_TRUE(keyword && count && start) << "the keyword box, the count box and the start button are where the form puts them";
    EXPECT_EQ(Utf8(TextOf(start)), "开始/停止") << "the start button reads 开始/停止";

    // The empty grid is refused.
    PostMessageW(start, BM_CLICK, 0, 0);
    program.AnswerMessageBox(L"关键词与标题不能为空");

    program.Type(keyword, L"手机 SEO");
    EXPECT_TRUE(WaitFor([&] { return TextOf(keyword) == L"手机 SEO"; }, "the typed keyword in 编辑框1"))
        << "the typed keyword is in the box";
    SendMessageW(count, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"48"));
    PostMessageW(start, BM_CLICK, 0, 0);
    program.AnswerMessageBox(L"已开始优化");
    EXPECT_TRUE(WaitFor([&] { return TextOf(count) != L"48"; }, "the first tick of the run"))
        << "a tick after the box: " << Utf8(TextOf(count));
    EXPECT_EQ(Utf8(TextOf(count)), "49") << "the first tick counts 49";
    program.AnswerMessageBox(L"每天只能优化50次，请明天再试");
    EXPECT_EQ(Utf8(TextOf(count)), "50") << "row 1 stops at 50";
    EXPECT_EQ(Utf8(TextOf(program.At(u"编辑框6"))), "2") << "row 2 stops at 2";
    // Another tick would come a second after the one that opened the limit
    // message, which was before the message was answered: watched until then
    // and 500 ms more, nothing more comes.
    WaitPastInProgram(marker, NowMs() + 1500);
    EXPECT_EQ(program.MessageBox(), nullptr) << "no message after the limit";
    EXPECT_EQ(Utf8(TextOf(count)), "50") << "no tick after the limit";

    program.PressKey(keyword, VK_ESCAPE);
    EXPECT_EQ(program.Finish(), 0u) << "Esc closes the window and the program exits with code 0";
}

}  // namespace
}  // namespace e2e
