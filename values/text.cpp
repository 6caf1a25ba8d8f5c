#include "values/text.h"

#include <cstdio>
#include <cstring>

namespace values {

namespace {

constexpr bool IsLeadByte(unsigned char b) { return b >= 0x80; }

}  // namespace

std::string_view Terminated(std::string_view t) {
    // Without a zero byte find gives npos, and substr then keeps the whole view.
    return t.substr(0, t.find('\0'));
}

int32_t CompareText(std::string_view a, std::string_view b) {
    a = Terminated(a);
    b = Terminated(b);
    const size_t common = std::min(a.size(), b.size());
    const int order = std::memcmp(a.data(), b.data(), common);  // memcmp compares unsigned bytes
    if (order != 0)
        return order < 0 ? -1 : 1;
    // The common bytes are equal, so length decides: "1" sorts before "10".
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

Text ConcatText(std::initializer_list<std::string_view> pieces) {
    size_t total = 0;
    for (std::string_view piece : pieces)
        total += Terminated(piece).size();
    Text result;
    result.reserve(total);
    for (std::string_view piece : pieces)
        result.append(Terminated(piece));
    return result;
}

const Text& TextArray::operator[](int32_t index) const {
    if (index < 1 || index > Count()) {
        char message[96];
        std::snprintf(message, sizeof message, "text array index %d is outside 1 to %d",
                      static_cast<int>(index), static_cast<int>(Count()));
        FatalError(message);
    }
    return items_[static_cast<size_t>(index - 1)];
}

TextArray SplitText(std::string_view text, std::string_view delimiter) {
    text = Terminated(text);
    delimiter = Terminated(delimiter);
    TextArray pieces;
    if (text.empty())
        return pieces;
    if (delimiter.empty()) {
        pieces.Append(text);
        return pieces;
    }
    size_t pieceStart = 0;
    size_t pos = 0;
    // pos never passes text.size(), so the unsigned subtraction cannot wrap.
    while (text.size() - pos >= delimiter.size()) {
        // Tested before the lead-byte step, so a delimiter may itself begin with a lead byte:
        // "a\x81" cut at "\x81" gives "a".
        if (text.compare(pos, delimiter.size(), delimiter) == 0) {
            pieces.Append(text.substr(pieceStart, pos - pieceStart));
            pos += delimiter.size();
            pieceStart = pos;
        } else if (IsLeadByte(static_cast<unsigned char>(text[pos]))) {
            if (pos + 1 >= text.size())
                break;  // a lead byte right before the end has no second byte
            pos += 2;
        } else {
            pos += 1;
        }
    }
    // After a delimiter at the very end pieceStart equals text.size(), so no empty piece is added.
    if (pieceStart < text.size())
        pieces.Append(text.substr(pieceStart));
    return pieces;
}

}  // namespace values
