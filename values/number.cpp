#include "values/number.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace values {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The one-byte replacement of a two-byte GBK character, or 0 when it is kept.
constexpr char FoldedByte(unsigned char lead, unsigned char trail) {
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE)
        return static_cast<char>(trail - 0x80);
    if (lead == 0xA1) {
        switch (trail) {
        case 0xA1: return ' ';
        case 0xAB: return '~';
        case 0xEE:
        case 0xEF: return '*';
        default: break;
        }
    }
    return 0;
}

// The number text that std::from_chars understands (no leading "+", "e" as the
// exponent letter), cut out of a folded text. Empty when the text holds none.
struct NumberSpan {
    bool negative = false;
    std::string digits;           // mantissa digits with their ".", then "e" and the exponent
    long long decimalMagnitude = 0;  // rough power of ten of the value, for overflow
};

NumberSpan ScanNumber(std::string_view s) {
    NumberSpan span;
    size_t i = 0;
    while (i < s.size() && IsSpace(s[i]))
        ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        span.negative = s[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    bool seenPoint = false;
    long long integerDigits = 0;        // digits before the point, leading zeros excluded
    long long leadingFractionZeros = 0; // zeros after the point before the first non-zero digit
    bool seenNonZero = false;
    const size_t mantissaStart = i;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            anyDigit = true;
            if (c != '0')
                seenNonZero = true;
            if (!seenPoint && seenNonZero)
                ++integerDigits;
            else if (seenPoint && !seenNonZero)
                ++leadingFractionZeros;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return {};
    span.digits.assign(s.substr(mantissaStart, i - mantissaStart));

    long long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        size_t j = i + 1;
        bool negativeExponent = false;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            negativeExponent = s[j] == '-';
            ++j;
        }
        const size_t exponentStart = j;
        while (j < s.size() && IsDigit(s[j])) {
            constexpr long long kSaturated = 1'000'000'000;  // far past any double's range
            exponent = std::min(kSaturated, exponent * 10 + (s[j] - '0'));
            ++j;
        }
        if (j > exponentStart) {
            span.digits += negativeExponent ? "e-" : "e";
            span.digits.append(s.substr(exponentStart, j - exponentStart));
            if (negativeExponent)
                exponent = -exponent;
        }
    }
    span.decimalMagnitude = seenNonZero ? (integerDigits > 0 ? integerDigits : -leadingFractionZeros) + exponent : 0;
    return span;
}

}  // namespace

Text NumberToText(double v) {
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 13);
    Text text(buffer, ec == std::errc{} ? end : buffer);
    // Widen the exponent to at least three digits: "1e+15" -> "1e+015".
    const size_t e = text.find('e');
    if (e != Text::npos && e + 2 <= text.size()) {
        const size_t digits = text.size() - (e + 2);
        if (digits < 3)
            text.insert(e + 2, 3 - digits, '0');
    }
    return text;
}

Text NumberToText(int32_t v) {
    char buffer[16];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return Text(buffer, ec == std::errc{} ? end : buffer);
}

Text NumberToText(std::string_view v) {
    return Text(Terminated(v));
}

Text FoldNumberText(std::string_view text) {
    text = Terminated(text);
    Text folded;
    folded.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            folded += text[i];
            continue;
        }
        if (i + 1 >= text.size())
            break;  // a lead byte right before the end is dropped
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (const char single = FoldedByte(lead, trail)) {
            folded += single;
        } else {
            folded += text[i];
            folded += text[i + 1];
        }
        ++i;
    }
    return folded;
}

double TextToNumber(std::string_view text) {
    const NumberSpan span = ScanNumber(FoldNumberText(text));
    if (span.digits.empty())
        return 0.0;
    double value = 0.0;
    const char* first = span.digits.data();
    const auto [ptr, ec] = std::from_chars(first, first + span.digits.size(), value);
    if (ec == std::errc::result_out_of_range)
        value = span.decimalMagnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    else if (ec != std::errc{})
        value = 0.0;
    return span.negative ? -value : value;
}

double TextToNumber(int32_t v) {
    return static_cast<double>(v);
}

bool GreaterThan(double x, double y) {
    return x - y > kTolerance;  // a NaN difference compares false
}

bool AtLeast(double x, double y) {
    return x - y >= -kTolerance;
}

}  // namespace values
