// What the tests of memory running out share: an allocation that cannot
// succeed, and whether the program's allocator is the one that fails.
#pragma once

#include <cstddef>
#include <limits>

namespace values::testing {

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's allocator reports memory it cannot give and ends the
// process itself; the program's handlers never see it.
inline constexpr bool kSanitizerOwnsMemory = true;
#else
inline constexpr bool kSanitizerOwnsMemory = false;
#endif

// More than any address space holds (a 32-bit one too, where a quarter of
// it can be had), and not known to the compiler.
inline size_t MoreThanAnyoneHas() {
    volatile size_t size = std::numeric_limits<size_t>::max() - 4095;
    return size;
}

}  // namespace values::testing
