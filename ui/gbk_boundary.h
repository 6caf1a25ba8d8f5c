// What a string of the toolkit's must be before it becomes a control text,
// the one rule of both front ends' conversions (their text_codec.*). Control
// texts are GBK bytes, converted as GB18030, the superset of GBK that has a
// code for every character; but a NUL would end the text, and a lone
// surrogate is no character and has none. Either could make a box with
// something in it read as empty.
#pragma once

#include <string>
#include <string_view>

namespace ui {

// Whether `text` holds neither a NUL nor a lone surrogate, so that every one
// of its characters converts one to one.
[[nodiscard]] bool IsSanitisedForGbk(std::u16string_view text);

// `text` with every NUL turned into U+FFFD and every lone surrogate into "?";
// a surrogate pair stays as it is.
[[nodiscard]] std::u16string SanitisedForGbk(std::u16string_view text);

}  // namespace ui
