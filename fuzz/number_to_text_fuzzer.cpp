// NumberToText: its text reads back as the same number to 13 significant
// digits, the text of that number is the same text, and it matches the C
// library's "%.13g" with the exponent widened to three digits.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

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
    if (std::isnormal(v) && std::fabs(back - v) > std::fabs(v) * 5.0000001e-13)
        std::abort();
    return 0;
}
