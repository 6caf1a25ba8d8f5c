// The end-to-end tests of qorvane-seo.exe: GoogleTest cases that drive the
// program from outside, as a user would (program.h), one file each:
//
//   EndToEnd.Run            start-up, the proxy list, a run to the daily limit, Esc
//   EndToEnd.CloseEarly     Esc during the loading run
//   EndToEnd.Window         the frame, place, size and pages, and the border of every edit
//                           box of page 1 on screen (at the prefix's dots per inch)
//   EndToEnd.Focus          the focus after each message box, closed by Enter, Esc and a
//                           click, and after a box over a box, with keys and clicks as
//                           the keyboard and mouse send them
//   EndToEnd.Minimise       the focus after minimise and restore
//   EndToEnd.Accessibility  the names and roles a screen reader reads, asked from this
//                           process as a screen reader asks them, the page tabs included
//   EndToEnd.Pages          the pages turned by Ctrl+Tab, Ctrl+PageDown, Ctrl+Shift+Tab and
//                           Ctrl+PageUp from every kind of control and from the empty pages:
//                           the page shown, the focus, what a screen reader hears, Tab after
//                           a turn, and the arrows on the tab strip
//   EndToEnd.RandomInput    a random session of keys, clicks, typed and pasted text and
//                           message boxes answered, then Esc: the program never ends on the
//                           way and ends at Esc with 0 (QORVANE_RANDOM_SEED, QORVANE_RANDOM_STEPS)
//   Tour.EveryPage          shows each page in turn for a screenshot: writes DIR\pageN.ready
//                           and waits for DIR\pageN.done, DIR being QORVANE_TOUR_DIR
//
// ctest runs each case by itself (--gtest_filter), as do the scripts that
// run one in a prefix of their own. Whenever the program ends otherwise than
// a case expects, its error output is printed.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "e2e/win32/program.h"

namespace {

// A fatal failure ends the case where it is met, in a helper as in the case
// itself (the way GoogleTest's guide gives for fatal failures in
// subroutines): the failure is recorded and printed first, then thrown, and
// GoogleTest, which catches it around the case, goes on to the next one.
// The program under test is ended on the way out (Program's destructor).
class FatalFailureEndsTheCase : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override {
        if (result.fatally_failed())
            throw ::testing::AssertionException(result);
    }
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    SetProcessDPIAware();
    e2e::ReadDpi();
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the printer of the results, so that a failure is
    // printed before it ends the case.
    ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
    tests.listeners().Append(new FatalFailureEndsTheCase);
    const int status = RUN_ALL_TESTS();
    // A filter that names no case (a misspelt one in a caller) fails, rather
    // than passing with nothing tested.
    if (tests.test_to_run_count() == 0 && !GTEST_FLAG_GET(list_tests)) {
        std::printf("no case matches the filter \"%s\"\n", GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    return status;
}
