// Texts and text arrays as the program's logic sees them.
//
// A text is a sequence of bytes in the GBK encoding (code page 936). It ends at
// its first zero byte: every operation here reads a text only up to the first
// NUL, so an embedded NUL ends the text exactly as a terminator would. An empty
// text and a missing text are the same thing; `Text` has no separate "missing".
//
// Character boundaries: a byte of 0x80 or above begins a two-byte character and
// takes the next byte with it, whatever that byte is; any other byte is a
// one-byte character.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "values/fatal_error.h"

namespace values {

using Text = std::string;

// The part of `t` before its first zero byte.
[[nodiscard]] std::string_view Terminated(std::string_view t);

// Byte-wise comparison of unsigned bytes: -1 when a sorts before b, 0 when
// equal, 1 when after. A two-byte character sorts after every one-byte one.
// No folding of case or width: equality is exact byte equality.
[[nodiscard]] int32_t CompareText(std::string_view a, std::string_view b);

// The pieces joined in order with nothing between them. Measures every piece
// first and allocates the result once.
[[nodiscard]] Text ConcatText(std::initializer_list<std::string_view> pieces);

// An ordered array of texts indexed from 1 to Count(). Reading an index
// outside that range is a fatal error (see FatalError).
class TextArray {
public:
    TextArray() = default;

    [[nodiscard]] int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    [[nodiscard]] const Text& operator[](int32_t index) const;
    void Append(std::string_view t) { items_.emplace_back(t); }

private:
    std::vector<Text> items_;
};

// Cuts `text` at every occurrence of `delimiter` that starts on a character
// boundary. Empty pieces between delimiters are kept; a delimiter at the very
// end yields no empty last piece. An empty text gives an empty array, an empty
// delimiter an array holding the whole text.
[[nodiscard]] TextArray SplitText(std::string_view text, std::string_view delimiter);

}  // namespace values
