// CloseEarly: Esc during the loading run.
#include "e2e/win32/program.h"

namespace e2e {
namespace {

TEST(EndToEnd, CloseEarly) {
    Program program;
    program.Start();
    program.PressKey(program.At(u"编辑框2"), VK_ESCAPE);
    EXPECT_EQ(program.Finish(), 0u) << "Esc during the loading run: the program exits with code 0";
}

}  // namespace
}  // namespace e2e
