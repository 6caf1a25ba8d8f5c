#include "values/fatal_error.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>

namespace values {

namespace {

void WriteToStderr(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

[[noreturn]] void AbortWithMessage(std::string_view message) {
    WriteToStderr(message);
    std::abort();
}

FatalErrorHandler g_fatalErrorHandler = AbortWithMessage;
bool g_reporting = false;

// Never touched, so it costs address space and no memory until it is given back.
void* g_reserve = nullptr;
std::terminate_handler g_nextTerminateHandler = nullptr;

void OnNewFailure() {
    OutOfMemory();
}

[[noreturn]] void OnTerminate() {
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            OutOfMemory();
        } catch (...) {
        }
    }
    if (g_nextTerminateHandler)
        g_nextTerminateHandler();
    std::abort();
}

}  // namespace

void SetFatalErrorHandler(FatalErrorHandler handler) {
    g_fatalErrorHandler = handler ? handler : AbortWithMessage;
}

void FatalError(std::string_view message) {
    if (g_reporting) {
        WriteToStderr(message);
        std::_Exit(EXIT_FAILURE);
    }
    g_reporting = true;
    g_fatalErrorHandler(message);
    std::abort();  // a handler must not return; make sure the process ends anyway
}

void MakeOutOfMemoryFatal(size_t reserve) {
    if (!g_reserve)
        g_reserve = std::malloc(reserve);
    std::set_new_handler(OnNewFailure);
    const std::terminate_handler previous = std::set_terminate(OnTerminate);
    if (previous != OnTerminate)
        g_nextTerminateHandler = previous;
}

void OutOfMemory() {
    std::free(g_reserve);
    g_reserve = nullptr;
    FatalError(kOutOfMemoryMessage);
}

}  // namespace values
