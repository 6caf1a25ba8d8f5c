// Errors the program cannot go on from: an index outside a text array, and
// memory that runs out. Each is reported once, through a handler that ends
// the process.
#pragma once

#include <cstddef>
#include <string_view>

namespace values {

// The handler reports the error and must end the process; it never returns.
// The default one writes the message to stderr and aborts. The application
// installs one that shows a modal error box. A fatal error met while another
// is being reported (memory running out while the box is made) is written to
// stderr and ends the process with exit code 1 at once.
using FatalErrorHandler = void (*)(std::string_view message);
void SetFatalErrorHandler(FatalErrorHandler handler);
[[noreturn]] void FatalError(std::string_view message);

// What the program says when memory runs out (UTF-8).
inline constexpr std::string_view kOutOfMemoryMessage = "内存不足，程序无法继续运行。";

// Makes running out of memory one of the fatal errors. Sets aside `reserve`
// bytes; from then on a `new` that cannot get its memory, and a
// std::bad_alloc that nothing catches, release them and report
// kOutOfMemoryMessage through FatalError, so that the report has memory to
// work with. The code that asked for the memory never goes on.
void MakeOutOfMemoryFatal(size_t reserve);

// Releases the reserve and reports kOutOfMemoryMessage through FatalError:
// for code that caught a std::bad_alloc (which a library that allocates
// without `new` throws).
[[noreturn]] void OutOfMemory();

}  // namespace values
