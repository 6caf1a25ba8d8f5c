// The font that start-up gives the window, beside a font chosen the slow and
// sure way: every Simplified Chinese family asked of the font database with
// hasFamily, which runs the desktop's fontconfig rules over each name. On the
// desktop the test runs on, both draw every text the window shows, and what
// a user may type, with the same faces, the same glyphs and the same
// advances. CTest runs it under three locales and four sets of fonts (LC_ALL,
// FONTCONFIG_FILE, and QORVANE_TEST_FONTS naming the set).
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QtTest>

#include <optional>

#include "app/qt/program.h"
#include "ui/qt/controls.h"
#include "ui/form.h"

namespace {

// The choice made by asking the font database of each family in turn: the
// Simplified Chinese families it has, in the order of preference, after the
// desktop's font when that draws no Han and before it when it does.
QFont FontAskingEveryFamily(const QFont& desktop) {
    const QString desktopFamily = QFontInfo(desktop).family();
    QStringList families;
    for (const char* family : {"Noto Sans CJK SC", "Source Han Sans SC", "Source Han Sans CN", "WenQuanYi Micro Hei",
                               "WenQuanYi Zen Hei", "Microsoft YaHei", "PingFang SC", "SimSun"}) {
        if (QFontDatabase::hasFamily(QLatin1String(family)))
            families.append(QLatin1String(family));
    }
    if (QFontDatabase::writingSystems(desktopFamily).contains(QFontDatabase::SimplifiedChinese))
        families.append(desktopFamily);
    else
        families.prepend(desktopFamily);
    QFont font = desktop;
    font.setFamilies(families);
    return font;
}

// A set of fonts the test runs with: which families it must and must not
// hold (so that the set is what it claims), and whether the two choices must
// give the same list of families.
struct FontSet {
    const char* name;
    QStringList present;
    QStringList absent;
    bool sameFamilies;
};

const FontSet kFontSets[] = {
    {"desktop", {"Noto Sans CJK SC"}, {}, true},
    {"noto", {"Noto Sans CJK SC"}, {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}, true},
    {"wqy", {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}, {"Noto Sans CJK SC"}, true},
    // Names given to installed fonts after the first Chinese family are not
    // in the program's list; the glyphs must be the same all the same. (Under
    // zh_CN the toolkit knows the WenQuanYi fonts by their Chinese names, and
    // hasFamily does not find them by the English name a rule gives: the
    // lists are the same there.)
    {"renamed", {"WenQuanYi Micro Hei", "WenQuanYi Zen Hei"}, {"Noto Sans CJK SC"}, false},
};

const FontSet* ThisFontSet() {
    const QByteArray name = qgetenv("QORVANE_TEST_FONTS");
    for (const FontSet& set : kFontSets) {
        if (name == set.name)
            return &set;
    }
    return nullptr;
}

QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// What a laid-out line is made of: each run's face and size, its glyphs and
// their places, and the line's measures.
QString Describe(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    QString description = QStringLiteral("width %1 height %2 ascent %3\n")
                              .arg(line.naturalTextWidth())
                              .arg(line.height())
                              .arg(line.ascent());
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QRawFont face = run.rawFont();
        description += QStringLiteral("%1 %2 %3px:").arg(face.familyName(), face.styleName()).arg(face.pixelSize());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i)
            description += QStringLiteral(" %1@%2,%3").arg(glyphs[i]).arg(places[i].x()).arg(places[i].y());
        description += QLatin1Char('\n');
    }
    return description;
}

}  // namespace

class FontChoiceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void familyLists();
    void metrics();
    void sameGlyphs_data();
    void sameGlyphs();
    void captionWidths_data();
    void captionWidths();

private:
    QFont desktop_;
    QFont asked_;
    QFont chosen_;
};

void FontChoiceTest::initTestCase() {
    const FontSet* set = ThisFontSet();
    QVERIFY2(set, "QORVANE_TEST_FONTS names none of the test's sets of fonts");
    // Until the font database is filled, hasFamily knows a font by its own
    // name only, not by the others it gives itself (under zh_CN the
    // WenQuanYi fonts are known by their Chinese names first).
    (void)QFontDatabase::families();
    for (const QString& family : set->present) {
        if (!QFontDatabase::hasFamily(family))
            QFAIL(qPrintable(family + " is not installed (scripts/deps.sh test installs fonts-noto-cjk, "
                                      "fonts-wqy-microhei and fonts-wqy-zenhei)"));
    }
    for (const QString& family : set->absent)
        QVERIFY2(!QFontDatabase::hasFamily(family), qPrintable(family + " is installed in a set of fonts without it"));
    desktop_ = QApplication::font();
    asked_ = FontAskingEveryFamily(desktop_);
    chosen_ = app::SimplifiedChineseFont(desktop_);
    qInfo("locale %s; the desktop's font %s; asking every family: %s; start-up: %s", qgetenv("LC_ALL").constData(),
          qPrintable(QFontInfo(desktop_).family()), qPrintable(asked_.families().join(QStringLiteral(", "))),
          qPrintable(chosen_.families().join(QStringLiteral(", "))));
}

void FontChoiceTest::familyLists() {
    QVERIFY(chosen_.families().size() >= 2);  // the desktop's font and a Chinese one
    if (ThisFontSet()->sameFamilies || QLocale().language() == QLocale::Chinese)
        QCOMPARE(chosen_.families(), asked_.families());
    else
        QVERIFY2(chosen_.families() != asked_.families(), "the set of fonts no longer tells the two lists apart");
    QCOMPARE(chosen_.families().front(), asked_.families().front());
}

void FontChoiceTest::metrics() {
    const QFontMetricsF asked(asked_);
    const QFontMetricsF chosen(chosen_);
    QCOMPARE(chosen.height(), asked.height());
    QCOMPARE(chosen.ascent(), asked.ascent());
    QCOMPARE(chosen.descent(), asked.descent());
    QCOMPARE(chosen.leading(), asked.leading());
    QCOMPARE(chosen.averageCharWidth(), asked.averageCharWidth());
    QCOMPARE(QFontInfo(chosen_).family(), QFontInfo(asked_).family());
}

void FontChoiceTest::sameGlyphs_data() {
    QTest::addColumn<QString>("text");
    QSet<QString> texts;
    auto add = [&texts](const QString& text) {
        if (!text.isEmpty() && !texts.contains(text)) {
            texts.insert(text);
            QTest::newRow(qPrintable(text)) << text;
        }
    };
    add(Q(ui::kWindowTitle));
    for (const ui::FormControl& control : ui::FormControls()) {
        add(Q(control.text));
        for (std::u16string_view item : control.items)
            add(Q(item));
    }
    // What the routines write and the message boxes say, and what a user
    // may type: digits, full-width punctuation, traditional forms, kana,
    // Hangul and other scripts, symbols, characters beyond the first plane.
    static constexpr std::u16string_view kShown[] = {
        u"信息：", u"已开始优化", u"关键词与标题不能为空", u"每天只能优化50次，请明天再试", u"确定",
        u"北京网通-10", u"CN-北京多线-1010", u"浙江省杭州市电信-990", u"NA", u"57%", u"支持√", u"100",
        u"QorvaneSEO 关键词优化 2024年12月", u"0123456789 +-*/=<>", u"，。、：；！？（）【】《》“”‘’",
        u"關鍵詞優化軟件", u"ひらがな カタカナ", u"한국어 키워드", u"Привет Ελληνικά", u"مرحبا بالعالم",
        u"√ ℃ ※ → ★ ① ㎡", u"𠀀𠮷𪚥", u"😀👍",
    };
    for (std::u16string_view text : kShown)
        add(Q(text));
}

void FontChoiceTest::sameGlyphs() {
    QFETCH(QString, text);
    QCOMPARE(Describe(text, chosen_), Describe(text, asked_));
}

void FontChoiceTest::captionWidths_data() {
    QTest::addColumn<QString>("caption");
    QSet<QString> captions;
    for (const ui::FormControl& control : ui::FormControls()) {
        if (control.kind == ui::Kind::TransLabel && !captions.contains(Q(control.text))) {
            captions.insert(Q(control.text));
            QTest::newRow(qPrintable(Q(control.text))) << Q(control.text);
        }
    }
}

// The width start-up gives a caption's box is the one the toolkit's label
// asks for, in the window's font.
void FontChoiceTest::captionWidths() {
    QFETCH(QString, caption);
    QFont previous = QApplication::font();
    QApplication::setFont(chosen_);
    ui::Label label(nullptr);
    label.setTextFormat(Qt::PlainText);
    label.setText(caption);
    label.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(label.font(), chosen_);
    QCOMPARE(label.CaptionWidth(), label.sizeHint().width());
    QApplication::setFont(previous);
}

QTEST_MAIN(FontChoiceTest)
#include "font_choice_test.moc"
