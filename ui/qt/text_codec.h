// Conversion between the toolkit's strings and the program's control texts.
//
// Control texts are GBK bytes. The conversion uses GB18030, the superset of
// GBK that represents every character, so no character a user can type is
// lost or turns a non-empty box into an empty text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace ui {

// The control text of `s`, sanitised first (ui/gbk_boundary.h): a NUL becomes
// U+FFFD and a lone surrogate "?"; everything else converts one to one.
[[nodiscard]] QByteArray EncodeText(QStringView s);

// The string shown for the control text `bytes`.
[[nodiscard]] QString DecodeText(QByteArrayView bytes);

}  // namespace ui
