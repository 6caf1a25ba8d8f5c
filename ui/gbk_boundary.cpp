#include "ui/gbk_boundary.h"

namespace ui {

namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Whether the character at `i` is a high surrogate with its low one after it.
bool PairAt(std::u16string_view text, size_t i) {
    return IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1]);
}

}  // namespace

bool IsSanitisedForGbk(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == 0)
            return false;
        if (IsSurrogate(text[i])) {
            if (!PairAt(text, i))
                return false;
            ++i;
        }
    }
    return true;
}

std::u16string SanitisedForGbk(std::u16string_view text) {
    std::u16string out(text);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == 0)
            out[i] = u'\uFFFD';
        else if (PairAt(out, i))
            ++i;
        else if (IsSurrogate(out[i]))
            out[i] = u'?';
    }
    return out;
}

}  // namespace ui
