// NumberToText: its text reads back as the same number to 13 significant
// digits, the text of that number is the same text, and it matches the C
// library's "%.13g" with the exponent widened to three digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "values/number.h"
#include "values/tests/reference_number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double))
        return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    const values::Text text = values::NumberToText(v);

    if (!std::isnan(v) && text != values::reference::ReferenceNumberText(v))
        std::abort();
    if (!std::isfinite(v))
        return 0;

    const double back = values::TextToNumber(text);
    if (values::NumberToText(back) != text)
        std::abort();
    // Thirteen significant digits are off by at most half a unit in the 13th
    // digit (5e-13 of the value when its first digit is 1), and reading the
    // text back rounds once more to the nearest double.
    const double binaryRounding = 4 * std::numeric_limits<double>::epsilon() * std::fabs(v);
    if (std::isnormal(v) && std::fabs(back - v) > std::fabs(v) * 5e-13 + binaryRounding)
        std::abort();
    return 0;
}
