// CompareText and ConcatText: comparison is a total order on the bytes up to
// the terminator, antisymmetric and consistent with joining.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "values/text.h"

namespace {

int Sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t split = data[0] % size;
    const std::string a(reinterpret_cast<const char*>(data + 1), split > 0 ? split - 1 : 0);
    const std::string b(reinterpret_cast<const char*>(data) + (split > 0 ? split : 1), size - (split > 0 ? split : 1));
    const std::string_view ta = values::Terminated(a), tb = values::Terminated(b);

    const int ab = values::CompareText(a, b);
    if (ab != -values::CompareText(b, a) || ab < -1 || ab > 1)
        std::abort();
    if (ab != Sign(ta.compare(tb)))  // char_traits<char> compares bytes as unsigned
        std::abort();
    if ((ab == 0) != (ta == tb))
        std::abort();

    const values::Text joined = values::ConcatText({a, b, a});
    if (joined.size() != 2 * ta.size() + tb.size() || values::CompareText(joined, a) < 0)
        std::abort();
    if (joined.compare(0, ta.size(), ta) != 0 || joined.compare(ta.size(), tb.size(), tb) != 0)
        std::abort();
    return 0;
}
