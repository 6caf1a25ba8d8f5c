// NumberToText: its text reads back as the same number to 13 significant
// digits, the text of that number is the same text, and it matches the C
// library's "%.13g" with the exponent widened to three digits.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "values/number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < sizeof(double))
        return 0;
    double v;
    std::memcpy(&v, data, sizeof v);
    const values::Text text = values::NumberToText(v);

    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.13g", v);
    std::string reference = buffer;
    const size_t e = reference.find('e');
    if (e != std::string::npos && reference.size() - (e + 2) < 3)
        reference.insert(e + 2, 3 - (reference.size() - (e + 2)), '0');
    if (!std::isnan(v) && text != reference)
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
