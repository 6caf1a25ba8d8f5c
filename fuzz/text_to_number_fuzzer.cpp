// TextToNumber against an independent reading of the same grammar: a regular
// expression cuts the number out of the folded text and the C library's
// strtod (in the "C" locale) converts it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <string>

#include "values/number.h"

namespace {

double Reference(const std::string& text) {
    static const std::regex number(R"(^[ \t\n\v\f\r]*([+-]?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eEdD][+-]?[0-9]+)?))");
    const std::string folded = values::FoldNumberText(text);
    std::smatch match;
    if (!std::regex_search(folded, match, number))
        return 0.0;
    std::string cut = match[1].str();
    for (char& c : cut) {
        if (c == 'd' || c == 'D')
            c = 'e';
    }
    return std::strtod(cut.c_str(), nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double got = values::TextToNumber(text);
    const std::string terminated(values::Terminated(text));
    const double want = Reference(terminated);
    if (std::memcmp(&got, &want, sizeof got) != 0 && !(got == want && got != 0.0))
        std::abort();
    // Folding is idempotent, so reading the folded text gives the same number.
    const double refolded = values::TextToNumber(values::FoldNumberText(text));
    if (std::memcmp(&got, &refolded, sizeof got) != 0)
        std::abort();
    return 0;
}
