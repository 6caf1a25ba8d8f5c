// Han characters are drawn with a Simplified Chinese font even when the
// user's locale is not Chinese (the test runs under C.UTF-8).
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

#include "app/qt/program.h"

class GlyphFormsTest : public QObject {
    Q_OBJECT

private slots:
    void hanTextUsesASimplifiedChineseFont();
};

void GlyphFormsTest::hanTextUsesASimplifiedChineseFont() {
    if (!QFontDatabase::hasFamily(QStringLiteral("Noto Sans CJK SC")))
        QFAIL("fonts-noto-cjk is not installed (the test command installs it)");
    app::PreferSimplifiedChineseGlyphs();
    QTextLayout layout(QStringLiteral(u"QorvaneSEO关键词优化软件"), QApplication::font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QStringList hanFamilies;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (QFontDatabase::writingSystems(run.rawFont().familyName()).contains(QFontDatabase::SimplifiedChinese))
            hanFamilies << run.rawFont().familyName();
    }
    QCOMPARE(hanFamilies, QStringList{QStringLiteral("Noto Sans CJK SC")});
}

QTEST_MAIN(GlyphFormsTest)
#include "glyph_forms_test.moc"
