// The control services: texts byte for byte, the timer rules, list rows and
// the message box.
#include <QElapsedTimer>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

#include <string>

#include "ui/control_services.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/controls.h"
#include "ui/qt/form_timer.h"
#include "ui/qt/main_window.h"
#include "ui/qt/tests/message_boxes.h"
#include "ui/qt/tests/waits.h"

using namespace ui;
using namespace std::string_literals;

namespace {

FormTimer* Timer(MainWindow& window, std::u16string_view name) {
    return qobject_cast<FormTimer*>(window.Control(name));
}

}  // namespace

class ControlServicesTest : public QObject {
    Q_OBJECT

private slots:
    void textsRoundTrip_data();
    void textsRoundTrip();
    void charactersOutsideGbkNeverReadAsEmpty();
    void appendKeepsCrLfByteForByte();
    void appendToASingleLineBox();
    void labelCaptionIsPlainText();
    void listRows();
    void timerPeriodRules();
    void samePeriodKeepsThePhase();
    void otherPeriodRestartsThePhase();
    void shortPeriodsTickNoFasterThanTenMilliseconds();
    void longRoutineIsFollowedByOneTick();
    void timerStoppedInsideItsTickTicksNoMore();
    void timerOnAHiddenPageTicks();
    void messageBox();
    void timersTickWhileAMessageBoxIsOpen();
};

void ControlServicesTest::textsRoundTrip_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("number") << QByteArray("1010");
    QTest::newRow("gbk prefix") << QByteArray("\xB1\xB1\xBE\xA9\xCD\xF8\xCD\xA8-10");  // 北京网通-10
    QTest::newRow("check mark and full-width") << QByteArray("\xD6\xA7\xB3\xD6\xA1\xCC\xA3\xA8\xA3\xBA");
    QTest::newRow("spaces only") << QByteArray("   ");
    QTest::newRow("crlf kept") << QByteArray("a\r\nb\r\n");
}

void ControlServicesTest::textsRoundTrip() {
    QFETCH(QByteArray, bytes);
    MainWindow window;
    const std::string text(bytes.constData(), static_cast<size_t>(bytes.size()));
    for (const char16_t* name : {u"编辑框1", u"编辑框3", u"编辑框__5", u"标签__1"}) {
        SetControlText(name, text);
        QCOMPARE(QByteArray::fromStdString(GetControlText(name)), bytes);
    }
    // What the user sees is the decoded text.
    SetControlText(u"编辑框2", "\xB1\xB1\xBE\xA9");
    QCOMPARE(window.findChild<EditBox*>(QStringLiteral(u"编辑框2"))->text(), QStringLiteral(u"北京"));
    QCOMPARE(window.findChild<EditBox*>(QStringLiteral(u"编辑框2"))->cursorPosition(), 0);
}

void ControlServicesTest::charactersOutsideGbkNeverReadAsEmpty() {
    MainWindow window;
    auto* box = window.findChild<EditBox*>(QStringLiteral(u"编辑框1"));
    for (const QString& typed : {QStringLiteral(u"😀"), QString(QChar(u'\0')), QStringLiteral(u"\u20AC"), QString(QChar(0xD800))}) {
        box->setText(typed);
        const values::Text text = GetControlText(u"编辑框1");
        QVERIFY2(!text.empty() && text[0] != '\0', qPrintable(typed.toUtf8().toHex()));
    }
    // Starting the optimisation run needs exactly this: an emoji alone counts as text.
    box->setText(QStringLiteral(u"😀"));
    QCOMPARE(QByteArray::fromStdString(GetControlText(u"编辑框1")), QByteArray("\x94\x39\xFC\x36"));
}

void ControlServicesTest::appendKeepsCrLfByteForByte() {
    MainWindow window;
    AppendEditText(u"编辑框__5", "a\r\n");
    AppendEditText(u"编辑框__5", "b\r\n");
    QCOMPARE(QByteArray::fromStdString(GetControlText(u"编辑框__5")), QByteArray("a\r\nb\r\n"));
    auto* buffer = qobject_cast<BufferEdit*>(window.Control(u"编辑框__5"));
    // Shown (it never is in the program), the box displays its text with the caret at the end.
    window.show();
    qobject_cast<TabControl*>(window.Control(u"选择夹1"))->SetCurrentIndex(1);
    QVERIFY(buffer->toPlainText().isEmpty());  // hidden, its display waits
    buffer->show();
    QCOMPARE(buffer->toPlainText(), QStringLiteral("a\nb\n"));
    QCOMPARE(buffer->textCursor().position(), buffer->document()->characterCount() - 1);
    AppendEditText(u"编辑框__5", "c");
    QCOMPARE(buffer->toPlainText(), QStringLiteral("a\nb\nc"));
    QCOMPARE(buffer->textCursor().position(), buffer->document()->characterCount() - 1);
    QCOMPARE(QByteArray::fromStdString(GetControlText(u"编辑框__5")), QByteArray("a\r\nb\r\nc"));
    QVERIFY(!buffer->document()->isUndoAvailable());
    QCOMPARE(buffer->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(buffer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

void ControlServicesTest::appendToASingleLineBox() {
    MainWindow window;
    auto* box = window.findChild<EditBox*>(QStringLiteral(u"编辑框28"));
    QTest::keyClicks(box, QStringLiteral("12"));  // typed: the user can undo it
    box->setSelection(0, 1);
    AppendEditText(u"编辑框28", "3");
    QCOMPARE(GetControlText(u"编辑框28"), "123");
    QCOMPARE(box->cursorPosition(), 3);  // the caret at the end, nothing selected
    QVERIFY(!box->hasSelectedText());
    box->undo();  // the append is not undone
    QCOMPARE(GetControlText(u"编辑框28"), "123");
}

void ControlServicesTest::labelCaptionIsPlainText() {
    MainWindow window;
    SetControlText(u"标签__1", "<b>10</b>");
    QCOMPARE(GetControlText(u"标签__1"), "<b>10</b>");
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral(u"标签__1"))->textFormat(), Qt::PlainText);
}

void ControlServicesTest::listRows() {
    MainWindow window;
    const char16_t* list = u"超级列表框1";
    QCOMPARE(RowCount(list), 0);
    QCOMPARE(AddRow(list), 0);
    QCOMPARE(AddRow(list), 1);
    QCOMPARE(AddRow(list), 2);
    QCOMPARE(RowCount(list), 3);
    SetCellText(list, 1, 4, "\xD6\xA7\xB3\xD6\xA1\xCC");  // 支持√
    SetCellText(list, 1, 0, "2");
    auto* view = qobject_cast<ReportListView*>(window.Control(list));
    QCOMPARE(view->item(1, 4)->text(), QStringLiteral(u"支持√"));
    QCOMPARE(view->item(1, 0)->text(), QStringLiteral("2"));
    QVERIFY(!(view->item(1, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(!view->item(0, 0));  // a new row's cells are empty
    SetCellText(list, 1, 5, "x");   // past the last column
    SetCellText(list, 3, 0, "x");   // past the last row
    SetCellText(list, -1, 0, "x");
    QCOMPARE(view->columnCount(), 5);
    QCOMPARE(RowCount(list), 3);
    ClearRows(list);
    QCOMPARE(RowCount(list), 0);
    QCOMPARE(view->columnCount(), 5);
    QCOMPARE(view->horizontalHeaderItem(2)->text(), QStringLiteral(u"延时（ms）"));
    QCOMPARE(AddRow(list), 0);
}

void ControlServicesTest::timerPeriodRules() {
    MainWindow window;
    FormTimer* timer = Timer(window, u"时钟1");
    QSignalSpy ticks(timer, &FormTimer::Ticked);
    SetTimerPeriod(u"时钟1", 30);
    QCOMPARE(timer->Period(), 30);
    SetTimerPeriod(u"时钟1", -5);  // acts as 0
    QCOMPARE(timer->Period(), 0);
    QTest::qWait(80);
    QCOMPARE(ticks.count(), 0);
}

void ControlServicesTest::samePeriodKeepsThePhase() {
    MainWindow window;
    FormTimer* timer = Timer(window, u"时钟1");
    QSignalSpy ticks(timer, &FormTimer::Ticked);
    SetTimerPeriod(u"时钟1", 600);
    QTest::qWait(300);
    SetTimerPeriod(u"时钟1", 600);  // unchanged: the tick still comes at 600 ms, not 600 ms after this call
    const int remaining = timer->RemainingTime();
    if (!ticks.isEmpty())
        QSKIP("the machine was too busy: the tick came before the period was set again");
    // At least 300 ms of the period had passed; a restart would leave about 600.
    QVERIFY2(remaining <= 300, qPrintable(QString::number(remaining)));
    QVERIFY(ticks.wait(testing_support::kWaitMs));
}

void ControlServicesTest::otherPeriodRestartsThePhase() {
    MainWindow window;
    QSignalSpy ticks(Timer(window, u"时钟1"), &FormTimer::Ticked);
    SetTimerPeriod(u"时钟1", 300);
    QTest::qWait(200);
    QElapsedTimer clock;
    clock.start();
    SetTimerPeriod(u"时钟1", 301);  // restarts: the next tick comes 301 ms from now
    QVERIFY(ticks.wait(testing_support::kWaitMs));
    QVERIFY2(clock.elapsed() >= 300, qPrintable(QString::number(clock.elapsed())));
}

void ControlServicesTest::shortPeriodsTickNoFasterThanTenMilliseconds() {
    MainWindow window;
    QElapsedTimer clock;
    QList<qint64> stamps;
    connect(Timer(window, u"时钟__1"), &FormTimer::Ticked, this, [&] { stamps << clock.nsecsElapsed(); });
    clock.start();
    SetTimerPeriod(u"时钟__1", 1);
    QTRY_VERIFY_WITH_TIMEOUT(stamps.size() >= 12, testing_support::kWaitMs);
    SetTimerPeriod(u"时钟__1", 0);
    QVERIFY2(stamps.front() >= 10'000'000 - 500'000, qPrintable(QString::number(stamps.front())));
    for (qsizetype i = 1; i < stamps.size(); ++i)
        QVERIFY2(stamps[i] - stamps[i - 1] >= 10'000'000 - 500'000, qPrintable(QString::number(stamps[i] - stamps[i - 1])));
}

void ControlServicesTest::longRoutineIsFollowedByOneTick() {
    MainWindow window;
    QElapsedTimer clock;
    QList<qint64> afterLongRoutine;  // when each tick after the long routine arrived
    bool slept = false;
    connect(Timer(window, u"时钟__1"), &FormTimer::Ticked, this, [&] {
        if (slept) {
            afterLongRoutine << clock.nsecsElapsed();
            return;
        }
        slept = true;
        QThread::msleep(55);  // a routine that runs for five periods
        clock.start();
    });
    SetTimerPeriod(u"时钟__1", 10);
    QTRY_VERIFY_WITH_TIMEOUT(afterLongRoutine.size() >= 4, testing_support::kWaitMs);
    SetTimerPeriod(u"时钟__1", 0);
    // The ticks that fell due during the routine were dropped: what follows
    // is one tick, then the next a full period later, never a burst.
    for (qsizetype i = 1; i < afterLongRoutine.size(); ++i)
        QVERIFY2(afterLongRoutine[i] - afterLongRoutine[i - 1] >= 9'000'000,
                 qPrintable(QString::number(afterLongRoutine[i] - afterLongRoutine[i - 1])));
}

void ControlServicesTest::timerStoppedInsideItsTickTicksNoMore() {
    MainWindow window;
    int ticks = 0;
    connect(Timer(window, u"时钟__1"), &FormTimer::Ticked, this, [&] {
        ++ticks;
        SetTimerPeriod(u"时钟__1", 0);
    });
    SetTimerPeriod(u"时钟__1", 1);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, testing_support::kWaitMs);
    QTest::qWait(60);
    QCOMPARE(ticks, 1);
}

void ControlServicesTest::timerOnAHiddenPageTicks() {
    MainWindow window;
    window.show();  // page 1 is on screen; 时钟__1 belongs to the hidden page 2
    QVERIFY(QTest::qWaitForWindowExposed(&window, testing_support::kWaitMs));
    QSignalSpy ticks(Timer(window, u"时钟__1"), &FormTimer::Ticked);
    SetTimerPeriod(u"时钟__1", 10);
    QVERIFY(ticks.wait(testing_support::kWaitMs));
    window.setEnabled(false);
    ticks.clear();
    QVERIFY(ticks.wait(testing_support::kWaitMs));
}

void ControlServicesTest::messageBox() {
    MainWindow window;
    window.show();
    testing_support::MessageBoxAnswerer answerer;
    ShowMessage("\xD2\xD1\xBF\xAA\xCA\xBC\xD3\xC5\xBB\xAF");  // 已开始优化
    QCOMPARE(answerer.Seen().size(), 1);
    const testing_support::SeenMessageBox& box = answerer.Seen().front();
    QCOMPARE(box.title, QStringLiteral(u"信息："));
    QCOMPARE(box.text, QStringLiteral(u"已开始优化"));
    QCOMPARE(box.buttonCount, 1);
    QCOMPARE(box.buttonText, QStringLiteral(u"确定"));
    QVERIFY(box.noIcon);
    QVERIFY(box.applicationModal);
    QVERIFY(!box.hasOwner);
}

void ControlServicesTest::timersTickWhileAMessageBoxIsOpen() {
    MainWindow window;
    window.show();
    int ticks = 0;
    connect(Timer(window, u"时钟__1"), &FormTimer::Ticked, this, [&] { ++ticks; });
    SetTimerPeriod(u"时钟__1", 10);
    int ticksWhenOpened = -1;
    testing_support::MessageBoxAnswerer answerer(300, [&](QMessageBox*) { ticksWhenOpened = ticks; });
    ShowMessage("x");
    QVERIFY(ticksWhenOpened >= 0);
    QVERIFY2(ticks - ticksWhenOpened >= 3, qPrintable(QString::number(ticks - ticksWhenOpened)));
}

QTEST_MAIN(ControlServicesTest)
#include "control_services_test.moc"
