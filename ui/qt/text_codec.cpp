#include "ui/qt/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ui {

namespace {

constexpr auto kCodecFlags = QStringConverter::Flag::Stateless;

}  // namespace

QByteArray EncodeText(QStringView s) {
    static QStringEncoder encoder("GB18030", kCodecFlags);
    if (s.isValidUtf16() && !s.contains(QChar(u'\0')))
        return encoder.encode(s);
    // A lone surrogate would vanish in the conversion and a NUL would end the
    // text early: either could make a box with something in it read as empty.
    QString copy = QString::fromUtf8(s.toUtf8());  // lone surrogates become "?"
    copy.replace(QChar(u'\0'), QChar::ReplacementCharacter);
    return encoder.encode(copy);
}

QString DecodeText(QByteArrayView bytes) {
    static QStringDecoder decoder("GB18030", kCodecFlags);
    return decoder.decode(bytes);
}

}  // namespace ui
