// Conversion between the window's UTF-16 strings and the program's control
// texts, which are GBK bytes.
//
// The conversion is GB18030, the superset of GBK that represents every
// character, so nothing a user can type is lost or turns a box with
// something in it into an empty text. Windows converts GB18030 itself (code
// page 54936); where the system lacks that code page (Wine), the code page
// 936 table serves the two-byte characters and the four-byte forms are
// computed here.
#pragma once

#include <string>
#include <string_view>

namespace ui::win32 {

// The control text of `s`, sanitised first (ui/gbk_boundary.h): a NUL becomes
// U+FFFD and a lone surrogate "?"; everything else converts one to one.
[[nodiscard]] std::string EncodeText(std::wstring_view s);

// The string shown for the control text `bytes` (up to its first zero byte).
[[nodiscard]] std::wstring DecodeText(std::string_view bytes);

// Whether the system converts GB18030 itself.
[[nodiscard]] bool SystemHasGb18030();

}  // namespace ui::win32
