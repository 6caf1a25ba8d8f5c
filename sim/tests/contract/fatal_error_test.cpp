// The errors the program cannot go on from, met in a routine: memory that
// runs out, and an index outside a text array. Each is reported in the error
// box "错误" with its text and one button "确定", the form's timers stopped
// behind it; once it is answered the process ends with exit code 1, and the
// routine never went on. Each case runs in a process of its own (a death
// test), which the report ends.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#if defined(__linux__)
#include <sys/resource.h>

#include <fstream>
#endif

#include "app/bindings.h"
#include "app/fatal_errors.h"
#include "sim/tests/contract/contract.h"
#include "values/tests/memory_failures.h"
#include "values/text.h"

namespace contract {
namespace {

using values::testing::kSanitizerOwnsMemory;
using values::testing::MoreThanAnyoneHas;

void WentOn() {
    std::fputs("the routine went on\n", stderr);
}

void AsksForTooMuch() {
    void* volatile block = ::operator new(MoreThanAnyoneHas());
    (void)block;
    WentOn();
}

// As the toolkit does when it cannot get the memory for a string.
void MeetsABadAlloc() {
    throw std::bad_alloc();
}

void ReadsOutsideATextArray() {
    (void)values::TextArray()[1];
    WentOn();
}

#if defined(__linux__)
// Caps the address space a little above what the process uses, then takes
// memory in small pieces until none is left: the box must come up all the same.
void RunsTheMemoryDry() {
    std::ifstream status("/proc/self/status");
    size_t usedKb = 0;
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmSize:", 0) == 0)
            usedKb = std::stoul(line.substr(7));
    }
    const rlim_t cap = (usedKb + 2048) * 1024;
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0)
        std::fputs("the address space could not be capped\n", stderr);
    for (;;) {
        char* volatile piece = new char[64 << 10];
        piece[0] = 1;
    }
}
#endif

struct Case {
    const char* name;
    void (*routine)();
    std::u16string_view says;  // part of the box's text
    bool needsTheProgramsAllocator;
};

const Case kCases[] = {
    {"a new that cannot get its memory", AsksForTooMuch, u"内存不足", true},
    {"a std::bad_alloc from the toolkit", MeetsABadAlloc, u"内存不足", false},
    {"an index outside a text array", ReadsOutsideATextArray, u"outside 1 to 0", false},
#if defined(__linux__)
    {"memory taken until none is left", RunsTheMemoryDry, u"内存不足", true},
#endif
};

class FatalErrorDeathTest : public ContractTest {
protected:
    // In the process of the death test: the program's reporting set up as at
    // start-up, the window shown with both timers running, then the routine.
    void RunInTheProgram(const Case& c) {
        app::ReportFatalErrorsInABox();
        driver->Build(true);
        driver->Show();
        ui::SetTimerPeriod(u"时钟__1", 1);
        ui::SetTimerPeriod(u"时钟1", 1000);
        driver->AnswerMessageBoxes(0, [this, says = c.says] {
            const ui::testing::SeenMessageBox box = driver->SeenMessageBoxes().back();
            const auto yes = [](bool holds) { return holds ? "yes" : "no"; };
            std::fprintf(stderr, "error box: caption %s, text %s, one OK button %s, timers stopped %s (it says %s)\n",
                         yes(box.caption == u"错误"), yes(box.text.find(says) != std::u16string::npos),
                         yes(box.buttonCount == 1 && box.buttonText == u"确定"),
                         yes(driver->TimerPeriod(u"时钟1") == 0 && driver->TimerPeriod(u"时钟__1") == 0),
                         Describe(box.text).c_str());
        });
        app::RunRoutine(c.routine);
    }
};

TEST_F(FatalErrorDeathTest, ReportedInTheErrorBoxAndTheProcessEnds) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the child starts afresh, its toolkit too
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        if (c.needsTheProgramsAllocator && kSanitizerOwnsMemory)
            continue;
        EXPECT_EXIT(RunInTheProgram(c), ::testing::ExitedWithCode(1),
                    "error box: caption yes, text yes, one OK button yes, timers stopped yes");
    }
}

}  // namespace
}  // namespace contract
