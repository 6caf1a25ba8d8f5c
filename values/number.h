// Conversions between texts and numbers, and threshold tests on numbers.
//
// A number is an IEEE 754 double. Every conversion here is independent of the
// process locale: the decimal point is always ".", whatever LC_NUMERIC says.
#pragma once

#include <cstdint>
#include <string_view>

#include "values/text.h"

namespace values {

// The "%.13g" text of `v`, except that the exponent of the exponential form
// has at least three digits: 0 -> "0", 1010 -> "1010", 0.1 + 0.2 -> "0.3",
// 1.0 / 3 -> "0.3333333333333", 1e15 -> "1e+015", 1e-5 -> "1e-005".
// Infinities and NaNs give "inf", "-inf", "nan" and "-nan".
[[nodiscard]] Text NumberToText(double v);

// The decimal digits of `v`, with a minus sign before a negative value.
[[nodiscard]] Text NumberToText(int32_t v);

// A copy of the text.
[[nodiscard]] Text NumberToText(std::string_view v);

// Reads the number at the start of a text, in two steps. First the text is
// folded: the GBK full-width forms of printable ASCII (0xA3 0xA1..0xFE) become
// that ASCII byte, the ideographic space a space, the full-width tilde "~", the
// white and black stars "*"; other two-byte characters are kept, and a lead
// byte right before the end is dropped. Then the folded text is parsed: leading
// white space, an optional sign, digits with an optional ".", and an optional
// exponent (e, E, d or D, optional sign, digits; a letter without digits after
// it is not part of the number). Parsing stops at the first character that does
// not fit. No digits where they belong gives 0; hexadecimal, "inf" and "nan"
// read as 0. A value too large for a double reads as an infinity.
[[nodiscard]] double TextToNumber(std::string_view text);

// The same value as a number.
[[nodiscard]] double TextToNumber(int32_t v);

// The fold step of TextToNumber on its own.
[[nodiscard]] Text FoldNumberText(std::string_view text);

// The tolerance of the threshold tests: the double nearest to 10^-7.
inline constexpr double kTolerance = 1e-7;

// x greater than y: x - y > 1e-7. False when the difference is not a number.
[[nodiscard]] bool GreaterThan(double x, double y);

// x at least y: x - y >= -1e-7. False when the difference is not a number.
[[nodiscard]] bool AtLeast(double x, double y);

}  // namespace values
