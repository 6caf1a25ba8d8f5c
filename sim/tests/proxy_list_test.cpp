// The loading run and the proxy list, through the real window: the timer,
// the hidden counter and buffer, and the rows of 超级列表框1.
#include <QElapsedTimer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "app/qt/program.h"
#include "sim/routines.h"
#include "ui/control_services.h"
#include "ui/qt/controls.h"
#include "ui/qt/main_window.h"
#include "ui/qt/text_codec.h"
#include "ui/qt/tests/waits.h"

using namespace ui;

namespace {

const QStringList kPrefixes = [] {
    QStringList prefixes;
    for (const char16_t* prefix :
         {u"北京网通-", u"北京电信-", u"北京移动-", u"上海网通-", u"上海电信-", u"广东省网通-", u"山东省网通-",
          u"河北省网通-", u"四川省网通-", u"黑龙江省网通-", u"浙江省杭州市电信-", u"浙江省宁波市电信-",
          u"中国北通联合网络-", u"浙江省嘉兴市电信-", u"辽宁省电信-", u"江苏省南京市电信-", u"陕西省西安市网通-",
          u"北京市双线CN-", u"福建泉州网通CN-", u"CN-北京多线-"})
        prefixes << QString::fromUtf16(prefix);
    return prefixes;
}();

struct ProxyLine {
    QString prefix;
    int counter = 0;
    int percentage = 0;
};

// Parses one line of the buffer (CR LF stripped) against the line format.
bool ParseLine(const QString& line, ProxyLine* parsed) {
    static const QRegularExpression format(QStringLiteral(u"^(.+?-)(-?\\d+)----NA----(\\d+)%----支持√$"));
    const QRegularExpressionMatch match = format.match(line);
    if (!match.hasMatch() || !kPrefixes.contains(match.captured(1)))
        return false;
    parsed->prefix = match.captured(1);
    parsed->counter = match.captured(2).toInt();
    parsed->percentage = match.captured(3).toInt();
    return parsed->percentage >= 1 && parsed->percentage <= 99;
}

QString Cell(ReportListView* list, int row, int column) {
    QTableWidgetItem* item = list->item(row, column);
    return item ? item->text() : QString();
}

// Counts the times a widget is shown.
class ShowCounter : public QObject {
public:
    int shows = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show)
            ++shows;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class ProxyListTest : public QObject {
    Q_OBJECT

private slots:
    void aFullLoadingRun();
    void buildProxyTable_data();
    void buildProxyTable();
    void rebuildingReplacesTheRows();
    void theHiddenButtonCarriesTheTableRoutine();
    void drawsCoverEveryPrefixAndPercentage();
};

void ProxyListTest::aFullLoadingRun() {
    MainWindow window;
    app::BindRoutines(window);
    ShowCounter hiddenShows;
    for (const char16_t* name : {u"按钮3", u"编辑框__5", u"标签__1"})
        window.Control(name)->installEventFilter(&hiddenShows);
    auto* timer = qobject_cast<FormTimer*>(window.Control(u"时钟__1"));
    int ticks = 0;
    connect(timer, &FormTimer::Ticked, this, [&] { ++ticks; });

    sim::OnWindowCreated();
    QCOMPARE(timer->Period(), 1);
    QCOMPARE(ticks, 0);  // the first tick comes from the event loop, after the window is shown
    QElapsedTimer clock;
    clock.start();
    window.show();
    QTRY_COMPARE_WITH_TIMEOUT(timer->Period(), 0, testing_support::kWaitMs);
    const qint64 elapsed = clock.elapsed();
    QTest::qWait(50);

    QCOMPARE(ticks, 101);
    QVERIFY2(elapsed >= 1000, qPrintable(QString::number(elapsed)));  // 101 ticks at least 10 ms apart
    QCOMPARE(GetControlText(u"标签__1"), "1010");

    // The buffer: 101 lines, counters 10 to 1010, each ending in CR LF.
    const QByteArray buffer = QByteArray::fromStdString(GetControlText(u"编辑框__5"));
    QVERIFY(buffer.endsWith("\r\n"));
    QList<QByteArray> lines = buffer.split('\n');
    QCOMPARE(lines.takeLast(), QByteArray());
    QCOMPARE(lines.size(), 101);
    QList<ProxyLine> parsed;
    for (int i = 0; i < lines.size(); ++i) {
        QVERIFY2(lines[i].endsWith('\r'), qPrintable(QString::number(i)));
        lines[i].chop(1);
        QVERIFY2(!lines[i].contains('\r'), qPrintable(QString::number(i)));
        ProxyLine line;
        QVERIFY2(ParseLine(DecodeText(lines[i]), &line), qPrintable(DecodeText(lines[i])));
        QCOMPARE(line.counter, 10 * (i + 1));
        parsed << line;
    }

    // The list: the first 100 lines, ids 1 to 100, the 101st line is not in it.
    auto* list = qobject_cast<ReportListView*>(window.Control(u"超级列表框1"));
    QCOMPARE(list->rowCount(), 100);
    for (int row = 0; row < 100; ++row) {
        const ProxyLine& line = parsed[row];
        QCOMPARE(Cell(list, row, 0), QString::number(row + 1));
        QCOMPARE(Cell(list, row, 1), line.prefix + QString::number(line.counter));
        QCOMPARE(Cell(list, row, 2), QStringLiteral("NA"));
        QCOMPARE(Cell(list, row, 3), QString::number(line.percentage) + u'%');
        QCOMPARE(Cell(list, row, 4), QStringLiteral(u"支持√"));
    }
    QCOMPARE(hiddenShows.shows, 0);
}

void ProxyListTest::buildProxyTable_data() {
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<QList<QStringList>>("rows");  // id and cells 1 to 4 of each row
    QTest::newRow("empty buffer") << QByteArray() << QList<QStringList>{};
    QTest::newRow("one line") << QByteArray("\xB1\xB1\xBE\xA9\xCD\xF8\xCD\xA8-10----NA----57%----\xD6\xA7\xB3\xD6\xA1\xCC\r\n")
                              << QList<QStringList>{{"1", QStringLiteral(u"北京网通-10"), "NA", "57%", QStringLiteral(u"支持√")}};
    QTest::newRow("empty line gives an id alone") << QByteArray("a\r\n\r\nb\r\n")
                                                  << QList<QStringList>{{"1", "a", "", "", ""}, {"2", "", "", "", ""}, {"3", "b", "", "", ""}};
    QTest::newRow("fewer than four fields") << QByteArray("x----y\r\n") << QList<QStringList>{{"1", "x", "y", "", ""}};
    QTest::newRow("no final crlf") << QByteArray("a----b\r\nc----d") << QList<QStringList>{{"1", "a", "b", "", ""}, {"2", "c", "d", "", ""}};
    QTest::newRow("more fields than columns") << QByteArray("1----2----3----4----5----6\r\n")
                                             << QList<QStringList>{{"1", "1", "2", "3", "4"}};
    QTest::newRow("empty fields kept in place") << QByteArray("a--------c\r\n") << QList<QStringList>{{"1", "a", "", "c", ""}};
}

void ProxyListTest::buildProxyTable() {
    QFETCH(QByteArray, buffer);
    QFETCH(QList<QStringList>, rows);
    MainWindow window;
    SetControlText(u"编辑框__5", buffer.toStdString());
    sim::BuildProxyTable();
    auto* list = qobject_cast<ReportListView*>(window.Control(u"超级列表框1"));
    QCOMPARE(list->rowCount(), rows.size());
    QCOMPARE(list->columnCount(), 5);
    for (int row = 0; row < rows.size(); ++row) {
        for (int column = 0; column < 5; ++column)
            QCOMPARE(Cell(list, row, column), rows[row][column]);
    }
}

void ProxyListTest::rebuildingReplacesTheRows() {
    MainWindow window;
    SetControlText(u"编辑框__5", "a\r\nb\r\n");
    sim::BuildProxyTable();
    sim::BuildProxyTable();
    QCOMPARE(RowCount(u"超级列表框1"), 2);
}

void ProxyListTest::theHiddenButtonCarriesTheTableRoutine() {
    // Nobody can click 按钮3, but its click is bound to the table routine.
    MainWindow window;
    app::BindRoutines(window);
    SetControlText(u"编辑框__5", "a----b\r\n");
    qobject_cast<QPushButton*>(window.Control(u"按钮3"))->click();
    QCOMPARE(RowCount(u"超级列表框1"), 1);
}

void ProxyListTest::drawsCoverEveryPrefixAndPercentage() {
    MainWindow window;
    // A counter far below the end keeps the run from building the table while
    // the ticks are called back to back, many within one millisecond.
    SetControlText(u"标签__1", "-1000000");
    constexpr int kTicks = 4000;
    for (int i = 0; i < kTicks; ++i)
        sim::OnLoadTick();
    QCOMPARE(RowCount(u"超级列表框1"), 0);

    QList<QByteArray> lines = QByteArray::fromStdString(GetControlText(u"编辑框__5")).split('\n');
    lines.removeLast();
    QCOMPARE(lines.size(), kTicks);
    QSet<QString> prefixes;
    QSet<int> percentages;
    int repeats = 0;
    ProxyLine previous;
    for (QByteArray& bytes : lines) {
        bytes.chop(1);
        ProxyLine line;
        QVERIFY2(ParseLine(DecodeText(bytes), &line), bytes.constData());
        prefixes.insert(line.prefix);
        percentages.insert(line.percentage);
        if (line.prefix == previous.prefix && line.percentage == previous.percentage)
            ++repeats;
        previous = line;
    }
    QCOMPARE(prefixes.size(), 20);
    QCOMPARE(percentages.size(), 99);
    // Back-to-back ticks draw independently: a repeat of both draws is rare
    // (about 1 in 1980), where a seed taken from the clock alone repeats for
    // every tick of the same millisecond.
    QVERIFY2(repeats < kTicks / 100, qPrintable(QString::number(repeats)));
}

QTEST_MAIN(ProxyListTest)
#include "proxy_list_test.moc"
