// The reference NumberToText is held to: the C library's "%.13g" (in the "C"
// locale) with the exponent widened to at least three digits.
#pragma once

#include <cstdio>
#include <string>

namespace values::reference {

inline std::string ReferenceNumberText(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.13g", v);
    std::string text = buffer;
    const size_t e = text.find('e');
    if (e != std::string::npos && text.size() - (e + 2) < 3)
        text.insert(e + 2, 3 - (text.size() - (e + 2)), '0');
    return text;
}

}  // namespace values::reference
