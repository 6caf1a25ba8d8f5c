#include "ui/qt/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include "ui/gbk_boundary.h"

namespace ui {

namespace {

constexpr auto kCodecFlags = QStringConverter::Flag::Stateless;

std::u16string_view View(QStringView s) {
    return std::u16string_view(s.utf16(), static_cast<size_t>(s.size()));
}

}  // namespace

QByteArray EncodeText(QStringView s) {
    static QStringEncoder encoder("GB18030", kCodecFlags);
    if (IsSanitisedForGbk(View(s)))
        return encoder.encode(s);
    const std::u16string sanitised = SanitisedForGbk(View(s));
    return encoder.encode(QStringView(sanitised.data(), static_cast<qsizetype>(sanitised.size())));
}

QString DecodeText(QByteArrayView bytes) {
    static QStringDecoder decoder("GB18030", kCodecFlags);
    return decoder.decode(bytes);
}

}  // namespace ui
