// The stretch of a line that an edit box lays out, and the view over it, on
// their own: where a stretch may be cut (never inside a grapheme or a
// right-to-left run, between words in a run longer than any stretch), and
// that after any caret move, in a text of any length and script, the caret
// lies in the stretch and in view.
#include <QtTest>

#include "ui/qt/line_editing.h"
#include "ui/qt/line_view.h"

using namespace ui;

namespace {

constexpr qreal kWidth = 300;

bool JoiningLetter(QChar c) {
    return c.script() == QChar::Script_Arabic && c.isLetter();
}

// A view over `text` with the caret at `cursor`, as a box 300 pixels wide
// shows it.
struct Line {
    Line(const QString& text, int cursor) : view(editing) {
        editing.setText(text, cursor);
        view.setFont(QFont());
        view.setWidth(kWidth, 1);
        view.ensureCursorVisible();
    }
    void moveTo(int cursor) {
        editing.moveCursor(cursor, false);
        view.ensureCursorVisible();
    }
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
    const qreal x = view.cursorX() - view.scroll();
    if (x < 0 || x > kWidth)
        return QStringLiteral("the caret is out of view at x %1").arg(x) + where;
    return {};
}

}  // namespace

class LineViewTest : public QObject {
    Q_OBJECT

private slots:
    void stretchEdges_data();
    void stretchEdges();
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
    QTest::newRow("inside a hebrew word") << u"שלום עולם"_qs << 2 << false;
    QTest::newRow("between hebrew words") << u"שלום עולם"_qs << 5 << false;
    QTest::newRow("latin after a hebrew run, past its first letter") << u"שלום abc"_qs << 6 << true;
    QTest::newRow("digits after a hebrew run") << u"שלום 123"_qs << 6 << false;
    QTest::newRow("inside an arabic word") << u"مرحبا"_qs << 2 << false;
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
    LineEditing editing;
    editing.setText(text, 0);
    const LineView view(editing);
    QCOMPARE(view.isStretchEdge(position), edge);
}

void LineViewTest::runsLongerThanAnyStretchAreCutBetweenWords() {
    // Forty thousand letters of Arabic: no stretch edge but the ends, so a
    // stretch is cut after a space, near where it must be.
    const QString run = u"مرحبا بالعالم "_qs.repeated(3000);
    LineEditing editing;
    editing.setText(run, 0);
    const LineView view(editing);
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
    // Ten characters taken out at the front: the stretch moves with its text.
    const auto change = line.editing.replace(0, 10, QString(), LineEditing::EditKind::Other);
    QVERIFY(change);
    line.view.followEdit(*change);
    QCOMPARE(line.view.start(), start - 10);
    line.editing.moveCursor(line.editing.size(), false);
    line.view.ensureCursorVisible();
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
