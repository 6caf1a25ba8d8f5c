#include "ui/win32/text_codec.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "values/text.h"

namespace ui::win32 {

namespace {

constexpr UINT kGb18030 = 54936;
constexpr UINT kGbk = 936;
constexpr wchar_t kReplacement = 0xFFFD;
constexpr wchar_t kEuro = 0x20AC;
constexpr uint16_t kEuroCode = 0xA2E3;  // GB18030's code for the euro sign; code page 936 has 0x80
constexpr uint32_t kSupplementaryBase = 189000;  // linear index of 0x90308130, the first four-byte code of U+10000

bool IsHighSurrogate(wchar_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(wchar_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// NUL would end the text and a lone surrogate has no code: both are replaced
// so that every character still gives at least one byte.
std::wstring Sanitised(std::wstring_view s) {
    std::wstring out(s);
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == 0) {
            out[i] = kReplacement;
        } else if (IsHighSurrogate(out[i]) && i + 1 < out.size() && IsLowSurrogate(out[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(out[i]) || IsLowSurrogate(out[i])) {
            out[i] = L'?';
        }
    }
    return out;
}

// The two-byte code of a character in code page 936, or 0.
uint16_t GbkCode(wchar_t c) {
    if (c == kEuro)
        return kEuroCode;
    char bytes[4];
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof bytes, nullptr, &usedDefault);
    if (n != 2 || usedDefault)
        return 0;
    return static_cast<uint16_t>((static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]));
}

// The BMP characters that have no two-byte code take the four-byte codes
// from 0x81308130 on, in the order of their code points.
class FourByteTable {
public:
    FourByteTable() : indexOf_(0x10000, kNone) {
        std::array<bool, 0x10000> twoByte{};
        for (int lead = 0x81; lead <= 0xFE; ++lead) {
            for (int trail = 0x40; trail <= 0xFE; ++trail) {
                if (trail == 0x7F)
                    continue;
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                wchar_t c = 0;
                if (MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes, 2, &c, 1) == 1 && c != 0)
                    twoByte[c] = true;
            }
        }
        twoByte[kEuro] = true;
        for (uint32_t c = 0x80; c <= 0xFFFF; ++c) {
            if ((c >= 0xD800 && c <= 0xDFFF) || twoByte[c])
                continue;
            indexOf_[c] = static_cast<uint32_t>(charOf_.size());
            charOf_.push_back(static_cast<wchar_t>(c));
        }
    }

    static const FourByteTable& Get() {
        static const FourByteTable table;
        return table;
    }

    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t IndexOf(wchar_t c) const { return indexOf_[c]; }
    wchar_t CharOf(uint32_t index) const { return index < charOf_.size() ? charOf_[index] : kReplacement; }

private:
    std::vector<uint32_t> indexOf_;
    std::vector<wchar_t> charOf_;
};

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

std::string EncodeWithoutGb18030(const std::wstring& s) {
    std::string out;
    out.reserve(s.size() * 2);
    for (size_t i = 0; i < s.size(); ++i) {
        const wchar_t c = s[i];
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (IsHighSurrogate(c)) {  // Sanitised: a low surrogate follows
            const uint32_t code = 0x10000 + ((uint32_t{c} - 0xD800) << 10) + (uint32_t{s[++i]} - 0xDC00);
            AppendFourByte(out, kSupplementaryBase + (code - 0x10000));
        } else if (const uint16_t gbk = GbkCode(c)) {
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
    out.reserve(bytes.size());
    auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b1 = at(i);
        if (b1 < 0x80) {
            out += static_cast<wchar_t>(b1);
            ++i;
            continue;
        }
        if (b1 == 0x80 || b1 == 0xFF || i + 1 >= bytes.size()) {
            out += kReplacement;
            ++i;
            continue;
        }
        const unsigned char b2 = at(i + 1);
        if (b2 >= 0x30 && b2 <= 0x39) {
            if (i + 3 < bytes.size() && at(i + 2) >= 0x81 && at(i + 2) <= 0xFE && at(i + 3) >= 0x30 && at(i + 3) <= 0x39) {
                const uint32_t linear = ((uint32_t{b1} - 0x81) * 10 + (b2 - 0x30)) * 1260 + (uint32_t{at(i + 2)} - 0x81) * 10
                                        + (at(i + 3) - 0x30);
                if (linear >= kSupplementaryBase) {
                    const uint32_t code = 0x10000 + (linear - kSupplementaryBase);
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
                ++i;
            }
            continue;
        }
        if ((uint16_t{b1} << 8 | b2) == kEuroCode) {
            out += kEuro;
            i += 2;
            continue;
        }
        wchar_t c = 0;
        if (MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, bytes.data() + i, 2, &c, 1) == 1) {
            out += c;
            i += 2;
        } else {
            out += kReplacement;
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

std::string EncodeText(std::wstring_view s) {
    const std::wstring clean = Sanitised(s);
    if (clean.empty())
        return {};
    if (!SystemHasGb18030())
        return EncodeWithoutGb18030(clean);
    const int size = static_cast<int>(clean.size());
    const int n = WideCharToMultiByte(kGb18030, 0, clean.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(kGb18030, 0, clean.data(), size, out.data(), n, nullptr, nullptr);
    return out;
}

std::wstring DecodeText(std::string_view bytes) {
    bytes = values::Terminated(bytes);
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
