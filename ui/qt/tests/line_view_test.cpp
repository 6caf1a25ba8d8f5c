// The stretch of a line that an edit box lays out, and the view over it, on
// their own: where a stretch may be cut (never inside a grapheme or a run
// against the way the text reads, between words in a run longer than any
// stretch), and that after any caret move, in a text of any length and
// script, either way it reads, the caret lies in the stretch and in view.
#include <QtTest>

#include "ui/qt/line_editing.h"
#include "ui/qt/line_view.h"

using namespace ui;

namespace {

constexpr int kWidth = 300;

bool JoiningLetter(QChar c) {
    return c.script() == QChar::Script_Arabic && c.isLetter();
}

// A view over `text` with the caret at `cursor`, as a box 300 pixels wide
// shows it.
struct Line {
    Line(const QString& text, int cursor) : view(editing) {
        view.setFont(QFont());
        view.setPlace(QRect(0, 0, kWidth, 20), 1);
        view.follow(editing.setText(text, cursor));
    }
    void moveTo(int cursor) { view.follow(editing.moveCursor(cursor, false)); }
    LineEditing editing;
    LineView view;
};

// Why the stretch and view over `line` are wrong, or an empty text.
QString Fault(const Line& line) {
    const LineView& view = line.view;
    const QString& text = line.editing.text();
    const int cursor = line.editing.cursor();
    const int start = view.start();
    const int end = view.end();
    const QString where = QStringLiteral(" (caret %1 of %2, stretch %3 to %4, scrolled %5)")
                              .arg(cursor)
                              .arg(text.size())
                              .arg(start)
                              .arg(end)
                              .arg(view.scroll());
    if (cursor < start || cursor > end)
        return QStringLiteral("the caret is not laid out") + where;
    if (end - start > LineView::kLongestStretch + LineView::kStretch)
        return QStringLiteral("the stretch is longer than the longest") + where;
    for (const int edge : {start, end}) {
        if (edge > 0 && edge < text.size()
            && (text.at(edge).isLowSurrogate() || (JoiningLetter(text.at(edge - 1)) && JoiningLetter(text.at(edge)))))
            return QStringLiteral("the stretch is cut inside a character or a word at %1").arg(edge) + where;
    }
    // In whole pixels, as the toolkit's line edit scrolls a text that reads
    // from right to left: the caret within half a pixel of the view.
    const qreal x = view.cursorX();
    if (x < -0.5 || x > kWidth + 0.5)
        return QStringLiteral("the caret is out of view at x %1").arg(x) + where;
    return {};
}

}  // namespace

class LineViewTest : public QObject {
    Q_OBJECT

private slots:
    void stretchEdges_data();
    void stretchEdges();
    void runsLongerThanAnyStretchAreCutBetweenWords_data();
    void runsLongerThanAnyStretchAreCutBetweenWords();
    void theCaretIsLaidOutAndInViewWherever_data();
    void theCaretIsLaidOutAndInViewWherever();
    void anEditBeforeTheStretchMovesIt();
    void zeroWidthTextIsLaidOutAStretchAtATime();
};

void LineViewTest::stretchEdges_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("edge");
    QTest::newRow("between latin words") << "abc def" << 3 << true;
    QTest::newRow("inside a latin word") << "abc def" << 1 << true;
    QTest::newRow("the start") << u"שלום"_qs << 0 << true;
    QTest::newRow("the end") << u"שלום"_qs << 4 << true;
    // In a text that reads from left to right, right-to-left runs are not cut.
    QTest::newRow("inside a hebrew run in a latin text") << u"abc שלום עולם"_qs << 6 << false;
    QTest::newRow("between hebrew words in a latin text") << u"abc שלום עולם"_qs << 9 << false;
    QTest::newRow("latin after a hebrew run, past its first letter") << u"abc שלום def"_qs << 10 << true;
    QTest::newRow("digits after a hebrew run in a latin text") << u"abc שלום 123"_qs << 10 << false;
    QTest::newRow("inside an arabic word in a latin text") << u"seo مرحبا"_qs << 6 << false;
    // In one that reads from right to left, runs of latin letters or digits are not.
    QTest::newRow("inside a hebrew word in a hebrew text") << u"שלום עולם"_qs << 2 << true;
    QTest::newRow("between hebrew words in a hebrew text") << u"שלום עולם"_qs << 5 << true;
    QTest::newRow("inside an arabic word, whose letters join") << u"مرحبا بالعالم"_qs << 2 << false;
    QTest::newRow("between arabic words in an arabic text") << u"مرحبا بالعالم"_qs << 6 << true;
    QTest::newRow("inside latin in a hebrew text") << u"שלום abc def"_qs << 6 << false;
    QTest::newRow("between latin words in a hebrew text") << u"שלום abc def"_qs << 9 << false;
    QTest::newRow("digits in a hebrew text") << u"שלום 123"_qs << 6 << false;
    QTest::newRow("hebrew after latin in a hebrew text") << u"שלום abc עולם"_qs << 11 << true;
    QTest::newRow("chinese") << u"关键词优化"_qs << 2 << true;
    QTest::newRow("between a letter and its mark") << u"ae\u0301b"_qs << 2 << false;
    QTest::newRow("after a letter and its mark") << u"ae\u0301b"_qs << 3 << true;
    QTest::newRow("inside a surrogate pair") << u"a😀b"_qs << 2 << false;
    QTest::newRow("after an emoji") << u"a😀b"_qs << 3 << true;
    QTest::newRow("inside a joined emoji") << u"a👨\u200D👩b"_qs << 3 << false;
}

void LineViewTest::stretchEdges() {
    QFETCH(QString, text);
    QFETCH(int, position);
    QFETCH(bool, edge);
    const Line line(text, 0);
    QCOMPARE(line.view.isStretchEdge(position), edge);
}

void LineViewTest::runsLongerThanAnyStretchAreCutBetweenWords_data() {
    QTest::addColumn<QString>("run");
    QTest::newRow("arabic in a latin text") << u"seo "_qs + u"مرحبا بالعالم "_qs.repeated(3000);
    QTest::newRow("latin in a hebrew text") << u"שלום "_qs + u"keyword seo "_qs.repeated(3500);
}

void LineViewTest::runsLongerThanAnyStretchAreCutBetweenWords() {
    // Forty thousand letters against the way the text reads: no stretch edge
    // but the ends, so a stretch is cut after a space, near where it must be.
    QFETCH(QString, run);
    const Line line(run, 0);
    const LineView& view = line.view;
    for (const int position : {5000, 20000, 39000}) {
        for (const int cut : {view.stretchEdgeAtOrBefore(position), view.stretchEdgeWithin(position - 3000, position)}) {
            QVERIFY2(cut <= position && position - cut <= LineView::kBidiReach, qPrintable(QString::number(cut)));
            QVERIFY2(run.at(cut - 1).isSpace(), qPrintable(QString::number(cut)));
        }
        const int after = view.stretchEdgeAtOrAfter(position);
        QVERIFY(after > position && after - position <= LineView::kLongestStretch);
        QVERIFY(run.at(after - 1).isSpace());
    }
}

void LineViewTest::theCaretIsLaidOutAndInViewWherever_data() {
    QTest::addColumn<QString>("text");
    const QString arabic = u"مرحبا بالعالم "_qs;
    const QString hebrew = u"שלום עולם "_qs;
    QTest::newRow("a short latin text") << "seo keyword";
    QTest::newRow("chinese, a megabyte") << u"关键词优化软件"_qs.repeated(75000);
    QTest::newRow("latin, then a long arabic run") << u"seo "_qs + arabic.repeated(700);
    QTest::newRow("a long hebrew run, then latin") << hebrew.repeated(900) + u"seo"_qs;
    QTest::newRow("hebrew, then a long latin run") << hebrew + u"seo keyword "_qs.repeated(4000);
    QTest::newRow("arabic, a megabyte") << arabic.repeated(75000);
    QTest::newRow("arabic runs between chinese") << (u"关键词"_qs + arabic.repeated(40)).repeated(30);
    QTest::newRow("emoji and marks") << u"a😀e\u0301👨\u200D👩 "_qs.repeated(2000);
}

void LineViewTest::theCaretIsLaidOutAndInViewWherever() {
    // From the start to the end, back to the start, and a few leaps: after
    // each move the caret is in the stretch and on screen, and the stretch is
    // cut only where the text keeps its shape.
    QFETCH(QString, text);
    Line line(text, 0);
    QVERIFY2(Fault(line).isEmpty(), qPrintable(Fault(line)));
    const int size = static_cast<int>(text.size());
    const QList<int> stops = {size, 0, size / 2, size / 2 + 1, size / 3, size - 1, 1, size};
    for (const int stop : stops) {
        line.moveTo(line.editing.previousCharacter(line.editing.nextCharacter(stop)));
        QVERIFY2(Fault(line).isEmpty(), qPrintable(Fault(line)));
    }
    // And step by step off the end, as the arrows go.
    for (int step = 0; step < 300; ++step) {
        line.moveTo(line.editing.previousCharacter(line.editing.cursor()));
        QVERIFY2(Fault(line).isEmpty(), qPrintable(Fault(line)));
    }
}

void LineViewTest::anEditBeforeTheStretchMovesIt() {
    const QString text = u"关键词优化软件"_qs.repeated(2000);
    Line line(text, static_cast<int>(text.size()));
    const int start = line.view.start();
    QVERIFY(start > 0);
    // Ten characters taken out at the front, as an input method may take
    // them back, the caret staying at the end: the stretch moves with its text.
    QInputMethodEvent reconvert;
    reconvert.setCommitString(QString(), -static_cast<int>(text.size()), 10);
    line.view.follow(line.editing.inputMethod(reconvert));
    QCOMPARE(line.editing.size(), text.size() - 10);
    QCOMPARE(line.editing.cursor(), line.editing.size());
    QCOMPARE(line.view.start(), start - 10);
    QVERIFY2(Fault(line).isEmpty(), qPrintable(Fault(line)));
}

void LineViewTest::zeroWidthTextIsLaidOutAStretchAtATime() {
    // Text that never fills the view is laid out no further than the
    // longest stretch, wherever the caret is.
    const QString text(500000, QChar(0x200B));
    Line line(text, 250000);
    QVERIFY(line.view.end() - line.view.start() <= 2 * LineView::kLongestStretch);
    QVERIFY(line.view.start() <= 250000 && line.view.end() >= 250000);
}

QTEST_MAIN(LineViewTest)
#include "line_view_test.moc"
