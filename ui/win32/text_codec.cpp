#include "ui/win32/text_codec.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/gbk_boundary.h"
#include "values/text.h"

namespace ui::win32 {

namespace {

constexpr UINT kGb18030 = 54936;
constexpr UINT kGbk = 936;
constexpr wchar_t kReplacement = 0xFFFD;
// One step of the first byte spans 10 * 126 * 10 = 12600 codes, so (0x90 - 0x81) * 12600 = 189000.
// BMP indexes stay below this, which lets the decoder tell the two ranges apart by one comparison.
constexpr uint32_t kSupplementaryBase = 189000;  // linear index of 0x90308130, the first four-byte code of U+10000

// The two-byte codes that GB18030 gives other characters than code page 936
// does: 936 has the euro sign at 0x80 and private-use characters at the rest.
// The private-use characters take four-byte codes in GB18030.
struct TwoByteCode {
    uint16_t code;
    wchar_t character;
};
constexpr TwoByteCode kGb18030TwoByteCodes[] = {
    {0xA2E3, 0x20AC}, {0xA8BF, 0x01F9}, {0xA989, 0x303E}, {0xA98A, 0x2FF0}, {0xA98B, 0x2FF1}, {0xA98C, 0x2FF2},
    {0xA98D, 0x2FF3}, {0xA98E, 0x2FF4}, {0xA98F, 0x2FF5}, {0xA990, 0x2FF6}, {0xA991, 0x2FF7}, {0xA992, 0x2FF8},
    {0xA993, 0x2FF9}, {0xA994, 0x2FFA}, {0xA995, 0x2FFB}, {0xFE50, 0x2E81}, {0xFE54, 0x2E84}, {0xFE55, 0x3473},
    {0xFE56, 0x3447}, {0xFE57, 0x2E88}, {0xFE58, 0x2E8B}, {0xFE5A, 0x359E}, {0xFE5B, 0x361A}, {0xFE5C, 0x360E},
    {0xFE5D, 0x2E8C}, {0xFE5E, 0x2E97}, {0xFE5F, 0x396E}, {0xFE60, 0x3918}, {0xFE62, 0x39CF}, {0xFE63, 0x39DF},
    {0xFE64, 0x3A73}, {0xFE65, 0x39D0}, {0xFE68, 0x3B4E}, {0xFE69, 0x3C6E}, {0xFE6A, 0x3CE0}, {0xFE6B, 0x2EA7},
    {0xFE6E, 0x2EAA}, {0xFE6F, 0x4056}, {0xFE70, 0x415F}, {0xFE71, 0x2EAE}, {0xFE72, 0x4337}, {0xFE73, 0x2EB3},
    {0xFE74, 0x2EB6}, {0xFE75, 0x2EB7}, {0xFE77, 0x43B1}, {0xFE78, 0x43AC}, {0xFE79, 0x2EBB}, {0xFE7A, 0x43DD},
    {0xFE7B, 0x44D6}, {0xFE7C, 0x4661}, {0xFE7D, 0x464C}, {0xFE80, 0x4723}, {0xFE81, 0x4729}, {0xFE82, 0x477C},
    {0xFE83, 0x478D}, {0xFE84, 0x2ECA}, {0xFE85, 0x4947}, {0xFE86, 0x497A}, {0xFE87, 0x497D}, {0xFE88, 0x4982},
    {0xFE89, 0x4983}, {0xFE8A, 0x4985}, {0xFE8B, 0x4986}, {0xFE8C, 0x499F}, {0xFE8D, 0x499B}, {0xFE8E, 0x49B7},
    {0xFE8F, 0x49B6}, {0xFE92, 0x4CA3}, {0xFE93, 0x4C9F}, {0xFE94, 0x4CA0}, {0xFE95, 0x4CA1}, {0xFE96, 0x4C77},
    {0xFE97, 0x4CA2}, {0xFE98, 0x4D13}, {0xFE99, 0x4D14}, {0xFE9A, 0x4D15}, {0xFE9B, 0x4D16}, {0xFE9C, 0x4D17},
    {0xFE9D, 0x4D18}, {0xFE9E, 0x4D19}, {0xFE9F, 0x4DAE},
};

// Returns 0 for a character not in the list; no entry uses 0 as its code or its character, so both
// lookups can use it to say "not listed".
uint16_t Gb18030TwoByteCode(wchar_t c) {
    for (const TwoByteCode& entry : kGb18030TwoByteCodes) {
        if (entry.character == c)
            return entry.code;
    }
    return 0;
}

wchar_t Gb18030TwoByteCharacter(uint16_t code) {
    for (const TwoByteCode& entry : kGb18030TwoByteCodes) {
        if (entry.code == code)
            return entry.character;
    }
    return 0;
}

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// The two-byte GB18030 code of a character, or 0.
uint16_t TwoByteCodeOf(wchar_t c) {
    // The list must come first: code page 936 gives U+20AC the single byte 0x80, while GB18030
    // gives it 0xA2E3.
    if (const uint16_t code = Gb18030TwoByteCode(c))
        return code;
    char bytes[4];
    BOOL usedDefault = FALSE;
    // Without WC_NO_BEST_FIT_CHARS a similar-looking character's code could come back, and the
    // text would change instead of taking a four-byte code.
    const int n = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    if (n != 2 || usedDefault)
        return 0;
    const auto code = static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
    return Gb18030TwoByteCharacter(code) ? 0 : code;  // a private-use character of code page 936
}

// The character of a two-byte GB18030 code, or 0.
wchar_t CharacterOfTwoByteCode(uint16_t code) {
    if (const wchar_t c = Gb18030TwoByteCharacter(code))
        return c;
    const char bytes[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
    wchar_t c = 0;
    // The flag makes an unassigned code fail rather than yield a default character, which the
    // four-byte table would then count as having a two-byte code.
    if (MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes, 2, &c, 1) != 1)
        return 0;
    return c;
}

// The BMP characters that have no two-byte code take the four-byte codes
// from 0x81308130 on, in the order of their code points.
class FourByteTable {
public:
    // Marks every character some two-byte code decodes to, then numbers the others from U+0080 up,
    // so U+0080 has index 0 and the code 0x81308130. One character wrongly marked or missed would
    // shift the four-byte codes of all those after it.
    FourByteTable() : indexOf_(0x10000, kNone) {
        std::array<bool, 0x10000> twoByte{};
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                if (const wchar_t c = CharacterOfTwoByteCode(static_cast<uint16_t>(lead << 8 | trail)))
                    twoByte[c] = true;
            }
        }
        for (uint32_t c = 0x80; c <= 0xFFFF; ++c) {
            if ((c >= 0xD800 && c <= 0xDFFF) || twoByte[c])
                continue;
            // The index is the position about to be filled in charOf_, which keeps the two arrays
            // inverse to each other.
            indexOf_[c] = static_cast<uint32_t>(charOf_.size());
            charOf_.push_back(static_cast<wchar_t>(c));
        }
    }

    static const FourByteTable& Get() {
        // Built once, at the first call, since it takes 126 * 190 two-byte lookups; initialisation
        // of a local static is thread-safe.
        static const FourByteTable table;
        return table;
    }

    static constexpr uint32_t kNone = UINT32_MAX;
    // The array covers all 16-bit values, so no range check is needed; ASCII, surrogates and
    // characters with a two-byte code give kNone.
    uint32_t IndexOf(wchar_t c) const { return indexOf_[c]; }
    wchar_t CharOf(uint32_t index) const { return index < charOf_.size() ? charOf_[index] : kReplacement; }

private:
    std::vector<uint32_t> indexOf_;
    std::vector<wchar_t> charOf_;
};

// Splits the index into digits of base 10, 126 and 10, last byte first, then appends them in
// reverse. U+1F600 has index 189000 + 0xF600 = 251976, which gives 94 39 FC 36.
void AppendFourByte(std::string& out, uint32_t linear) {
    const char b4 = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const char b3 = static_cast<char>(0x81 + linear % 126);
    linear /= 126;
    const char b2 = static_cast<char>(0x30 + linear % 10);
    linear /= 10;
    const char b1 = static_cast<char>(0x81 + linear);
    out += b1;
    out += b2;
    out += b3;
    out += b4;
}

std::string EncodeWithoutGb18030(std::wstring_view s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (IsHighSurrogate(c)) {  // sanitised: a low surrogate follows
            const uint32_t code = 0x10000 + ((uint32_t{c} - 0xD800) << 10) + (uint32_t{s[++i]} - 0xDC00);
            AppendFourByte(out, kSupplementaryBase + (code - 0x10000));
        } else if (const uint16_t gbk = TwoByteCodeOf(c)) {
            out += static_cast<char>(gbk >> 8);
            out += static_cast<char>(gbk & 0xFF);
        } else {
            const uint32_t index = FourByteTable::Get().IndexOf(c);
            if (index == FourByteTable::kNone)
                out += '?';
            else
                AppendFourByte(out, index);
        }
    }
    return out;
}

std::wstring DecodeWithoutGb18030(std::string_view bytes) {
    std::wstring out;
    // Enough for any input, as no branch adds more characters than it consumes bytes.
    out.reserve(bytes.size());
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b1 = at(i);
        if (b1 < 0x80) {
            out += static_cast<wchar_t>(b1);
            ++i;
            continue;
        }
        // Neither 0x80 nor 0xFF can lead a code, and a last byte has no partner; past this test,
        // reading the byte at i + 1 is within bounds.
        if (b1 == 0x80 || b1 == 0xFF || i + 1 >= bytes.size()) {
            out += kReplacement;
            ++i;
            continue;
        }
        const unsigned char b2 = at(i + 1);
        // A digit as second byte marks a four-byte code, because two-byte codes have second bytes
        // from 0x40 up.
        if (b2 >= 0x30 && b2 <= 0x39) {
            if (i + 3 < bytes.size() && at(i + 2) >= 0x81 && at(i + 2) <= 0xFE && at(i + 3) >= 0x30 && at(i + 3) <= 0x39) {
                // The inverse of AppendFourByte: 94 39 FC 36 gives (19 * 10 + 9) * 1260 + 123 * 10
                // + 6 = 251976.
                const uint32_t linear = ((uint32_t{b1} - 0x81) * 10 + (b2 - 0x30)) * 1260 + (uint32_t{at(i + 2)} - 0x81) * 10
                                        + (at(i + 3) - 0x30);
                if (linear >= kSupplementaryBase) {
                    const uint32_t code = 0x10000 + (linear - kSupplementaryBase);
                    // Well-formed bytes can reach index 1587599, beyond the 1237575 of U+10FFFF;
                    // such a code becomes one replacement for all four bytes.
                    if (code <= 0x10FFFF) {
                        out += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
                        out += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
                    } else {
                        out += kReplacement;
                    }
                } else {
                    out += FourByteTable::Get().CharOf(linear);
                }
                i += 4;
            } else {
                out += kReplacement;
                // Only the first byte is dropped, so 81 30 41 decodes to U+FFFD followed by "0A".
                ++i;
            }
            continue;
        }
        if (const wchar_t c = CharacterOfTwoByteCode(static_cast<uint16_t>(b1 << 8 | b2))) {
            out += c;
            i += 2;
        } else {
            out += kReplacement;
            // The second byte is read again on its own, so an ASCII character after a stray lead
            // byte survives.
            ++i;
        }
    }
    return out;
}

}  // namespace

bool SystemHasGb18030() {
    static const bool has = IsValidCodePage(kGb18030) != FALSE;
    return has;
}

namespace {

// The control text of `s`, in which every character has a code.
std::string EncodeSanitised(std::wstring_view s) {
    if (s.empty())
        return {};
    if (!SystemHasGb18030())
        return EncodeWithoutGb18030(s);
    const int size = static_cast<int>(s.size());
    const int n = WideCharToMultiByte(kGb18030, 0, s.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kGb18030, 0, s.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

std::string EncodeText(std::wstring_view s) {
    const std::u16string_view units(reinterpret_cast<const char16_t*>(s.data()), s.size());
    if (IsSanitisedForGbk(units))
        return EncodeSanitised(s);
    const std::u16string sanitised = SanitisedForGbk(units);
    return EncodeSanitised(std::wstring_view(reinterpret_cast<const wchar_t*>(sanitised.data()), sanitised.size()));
}

std::wstring DecodeText(std::string_view bytes) {
    bytes = values::Terminated(bytes);
    // Tested after the cut, since bytes that begin with a zero leave nothing to convert.
    if (bytes.empty())
        return {};
    if (!SystemHasGb18030())
        return DecodeWithoutGb18030(bytes);
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(kGb18030, 0, bytes.data(), size, nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(kGb18030, 0, bytes.data(), size, out.data(), n);
    return out;
}

}  // namespace ui::win32
