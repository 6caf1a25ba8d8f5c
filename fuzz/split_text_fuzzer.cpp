// SplitText: the pieces joined by the delimiter give back the text (with one
// more delimiter when the text ended in one), every cut falls where a
// character begins, and no piece holds the delimiter where a character begins.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "values/text.h"

namespace {

bool HoldsDelimiterAtACharacter(const std::string& piece, const std::string& delimiter) {
    for (size_t i = 0; i < piece.size();) {
        if (piece.compare(i, delimiter.size(), delimiter) == 0 && piece.size() - i >= delimiter.size())
            return true;
        i += static_cast<unsigned char>(piece[i]) >= 0x80 ? 2 : 1;
    }
    return false;
}

// A piece that ends where a character begins is whole characters: walking it
// character by character lands exactly on its end.
bool IsWholeCharacters(const std::string& piece) {
    size_t i = 0;
    while (i < piece.size())
        i += static_cast<unsigned char>(piece[i]) >= 0x80 ? 2 : 1;
    return i == piece.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const size_t delimiterSize = std::min<size_t>(data[0] % 5, size - 1);
    const std::string delimiter(reinterpret_cast<const char*>(data + 1), delimiterSize);
    const std::string text(reinterpret_cast<const char*>(data + 1 + delimiterSize), size - 1 - delimiterSize);
    const values::TextArray pieces = values::SplitText(text, delimiter);

    const std::string whole(values::Terminated(text));
    const std::string cut(values::Terminated(delimiter));
    std::string joined;
    for (int32_t i = 1; i <= pieces.Count(); ++i) {
        if (i > 1)
            joined += cut;
        joined += pieces[i];
        if (!cut.empty() && i < pieces.Count() && (HoldsDelimiterAtACharacter(pieces[i], cut) || !IsWholeCharacters(pieces[i])))
            std::abort();
    }
    if (whole.empty() ? pieces.Count() != 0 : (joined != whole && joined + cut != whole))
        std::abort();
    return 0;
}
