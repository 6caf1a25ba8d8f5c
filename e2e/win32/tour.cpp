// Tour: shows each page in turn for a screenshot (scripts/windows-screenshots.sh):
// writes DIR\pageN.ready and waits for DIR\pageN.done, DIR being the folder
// that QORVANE_TOUR_DIR names. Without it there is nothing to show the pages
// to, and the case is skipped.
#include "e2e/win32/program.h"

namespace e2e {
namespace {

TEST(Tour, EveryPage) {
    wchar_t named[MAX_PATH] = {};
    if (GetEnvironmentVariableW(L"QORVANE_TOUR_DIR", named, MAX_PATH) == 0)
        GTEST_SKIP() << "QORVANE_TOUR_DIR names no folder for the screenshots";
    const std::wstring directory = named;
    Program program;
    program.Start();
    for (int page = 0; page < 4; ++page) {
        program.PickPage(page);
        if (page == 1) {
            EXPECT_TRUE(WaitFor([&] { return SendMessageW(program.At(u"超级列表框1"), LVM_GETITEMCOUNT, 0, 0) == 100; },
                                "the list to hold 100 rows"))
                << "the list holds 100 rows";
        }
        EXPECT_TRUE(program.WaitUntilPainted()) << "page " << page + 1 << " is painted";
        const std::wstring base = directory + L"\\page" + std::to_wstring(page + 1);
        HANDLE ready = CreateFileW((base + L".ready").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(ready, INVALID_HANDLE_VALUE) << "cannot write " << Utf8(base) << ".ready";
        CloseHandle(ready);
        EXPECT_TRUE(WaitFor([&] { return GetFileAttributesW((base + L".done").c_str()) != INVALID_FILE_ATTRIBUTES; },
                            "the screenshot of page " + std::to_string(page + 1)))
            << "screenshot of page " << page + 1;
    }
    SendMessageW(program.Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Finish(), 0u) << "exit code 0";
}

}  // namespace
}  // namespace e2e
