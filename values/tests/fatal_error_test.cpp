// Fatal errors, memory running out among them: each is reported once
// through the handler, and the code that met it never goes on.
#include "values/fatal_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>

#include "values/tests/memory_failures.h"

namespace values {
namespace {

using testing::MoreThanAnyoneHas;

constexpr int kReported = 7;

// Says what was reported, then ends the process as a handler must.
[[noreturn]] void ReportAndExit(std::string_view message) {
    if (message == kOutOfMemoryMessage)
        std::fputs("reported: memory ran out\n", stderr);
    else
        std::fprintf(stderr, "reported: %.*s\n", static_cast<int>(message.size()), message.data());
    std::_Exit(kReported);
}

[[noreturn]] void TerminateWhileHandling(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (...) {
        std::terminate();  // as an exception that nothing catches does
    }
}

class FatalErrorDeathTest : public ::testing::Test {
protected:
    static void Install() {
        SetFatalErrorHandler(ReportAndExit);
        MakeOutOfMemoryFatal(1 << 20);
    }
};

// Under AddressSanitizer a failed new is the sanitizer's to report: the
// program's handler never sees it, so that build has no such case.
#if !defined(__SANITIZE_ADDRESS__)
// A failed `new` must not come back as an exception that a caller catches
// and goes on from.
void AskForTooMuch() {
    try {
        void* volatile block = ::operator new(MoreThanAnyoneHas());
        std::fprintf(stderr, "went on with %p\n", block);
    } catch (const std::bad_alloc&) {
        std::fputs("went on from a std::bad_alloc\n", stderr);
    }
}

TEST_F(FatalErrorDeathTest, AFailedNewIsReportedAsMemoryRunningOut) {
    EXPECT_EXIT((Install(), AskForTooMuch()), ::testing::ExitedWithCode(kReported), "^reported: memory ran out\n$");
    EXPECT_EXIT((Install(), std::fprintf(stderr, "went on with %p\n", static_cast<void*>(new (std::nothrow) char[MoreThanAnyoneHas()]))),
                ::testing::ExitedWithCode(kReported),
                "^reported: memory ran out\n$");
}
#endif

TEST_F(FatalErrorDeathTest, ABadAllocThatNothingCatchesIsReportedAsMemoryRunningOut) {
    EXPECT_EXIT((Install(), TerminateWhileHandling(std::make_exception_ptr(std::bad_alloc()))),
                ::testing::ExitedWithCode(kReported), "^reported: memory ran out\n$");
    EXPECT_EXIT((Install(), OutOfMemory()), ::testing::ExitedWithCode(kReported), "^reported: memory ran out\n$");
}

TEST_F(FatalErrorDeathTest, OtherExceptionsThatNothingCatchesEndAsBefore) {
    EXPECT_EXIT((Install(), TerminateWhileHandling(std::make_exception_ptr(std::runtime_error("a broken promise")))),
                [](int status) { return status != 0 && !::testing::ExitedWithCode(kReported)(status); },
                "std::runtime_error");
}

// Memory running out while another fatal error is being reported: the
// handler is not entered again; the second error is written and the process
// ends at once.
TEST_F(FatalErrorDeathTest, AFatalErrorWhileReportingEndsAtOnce) {
    const auto reportingRunsOutOfMemory = [] {
        SetFatalErrorHandler([](std::string_view message) {
            std::fprintf(stderr, "reporting: %.*s\n", static_cast<int>(message.size()), message.data());
            OutOfMemory();
        });
        MakeOutOfMemoryFatal(1 << 20);
        FatalError("the first error");
    };
    EXPECT_EXIT(reportingRunsOutOfMemory(), ::testing::ExitedWithCode(1),
                "^reporting: the first error\n" + std::string(kOutOfMemoryMessage) + "\n$");
}

}  // namespace
}  // namespace values
