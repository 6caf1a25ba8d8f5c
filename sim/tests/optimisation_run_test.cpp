// The optimisation run, through the real window: the start button, its
// messages, the click timer and the clicked counts.
#include <QPushButton>
#include <QtTest>

#include "app/qt/program.h"
#include "sim/routines.h"
#include "ui/control_services.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/controls.h"
#include "ui/qt/main_window.h"
#include "ui/qt/tests/message_boxes.h"
#include "ui/qt/tests/waits.h"

using namespace ui;
using testing_support::MessageBoxAnswerer;

namespace {

const QString kEmptyGrid = QStringLiteral(u"关键词与标题不能为空");
const QString kStarted = QStringLiteral(u"已开始优化");
const QString kLimit = QStringLiteral(u"每天只能优化50次，请明天再试");

QString CountBox(int row) {
    return QStringLiteral(u"编辑框") + QString::number(3 * row);
}

}  // namespace

class OptimisationRunTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void emptyGridIsRejected();
    void anyFilledBoxStartsTheRun_data();
    void anyFilledBoxStartsTheRun();
    void theTimerStartsOnlyAfterTheStartMessageIsClosed();
    void ticksRaiseEveryCount_data();
    void ticksRaiseEveryCount();
    void theLimitStopsTheRun_data();
    void theLimitStopsTheRun();
    void aRunOnRealTicksStopsAtTheLimit();
    void startAfterTheLimitAddsOne();
    void startDuringARunKeepsItsPhase();
    void theLimitMessageCanOpenOverTheStartMessage();
    void rejectedStartLeavesARunGoing();

private:
    void SetText(const QString& box, const QString& text) {
        window_->findChild<EditBox*>(box)->setText(text);
    }
    QString Text(const QString& box) const { return window_->findChild<EditBox*>(box)->text(); }
    FormTimer* ClickTimer() const { return qobject_cast<FormTimer*>(window_->Control(u"时钟1")); }
    void ClickStart() { QTest::mouseClick(window_->findChild<QPushButton*>(QStringLiteral(u"按钮1")), Qt::LeftButton); }

    MainWindow* window_ = nullptr;
};

void OptimisationRunTest::init() {
    window_ = new MainWindow;
    app::BindRoutines(*window_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_, testing_support::kWaitMs));
}

void OptimisationRunTest::cleanup() {
    delete window_;
    window_ = nullptr;
}

void OptimisationRunTest::emptyGridIsRejected() {
    SetText(CountBox(1), QStringLiteral("7"));
    SetText(QStringLiteral(u"编辑框28"), QStringLiteral("3"));  // not a keyword or title box
    MessageBoxAnswerer answerer;
    ClickStart();
    QCOMPARE(answerer.Texts(), QStringList{kEmptyGrid});
    QCOMPARE(answerer.Seen().front().title, QStringLiteral(u"信息："));
    QCOMPARE(ClickTimer()->Period(), 0);
    QCOMPARE(Text(CountBox(1)), QStringLiteral("7"));
}

void OptimisationRunTest::anyFilledBoxStartsTheRun_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::newRow("row 1 keyword") << QStringLiteral(u"编辑框1") << QStringLiteral(u"关键词");
    QTest::newRow("title alone in row 9") << QStringLiteral(u"编辑框26") << QStringLiteral(u"标题");
    QTest::newRow("spaces alone") << QStringLiteral(u"编辑框14") << QStringLiteral("   ");
    QTest::newRow("a character outside GBK") << QStringLiteral(u"编辑框25") << QStringLiteral(u"😀");
}

void OptimisationRunTest::anyFilledBoxStartsTheRun() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    SetText(box, text);
    MessageBoxAnswerer answerer;
    ClickStart();
    QCOMPARE(answerer.Texts(), QStringList{kStarted});
    QCOMPARE(ClickTimer()->Period(), 1000);
    for (int row = 1; row <= 9; ++row)
        QCOMPARE(Text(CountBox(row)), QStringLiteral("0"));  // counts are not reset, nor raised yet
}

void OptimisationRunTest::theTimerStartsOnlyAfterTheStartMessageIsClosed() {
    SetText(QStringLiteral(u"编辑框1"), QStringLiteral("seo"));
    int periodWhileOpen = -1;
    MessageBoxAnswerer answerer(0, [&](QMessageBox*) { periodWhileOpen = ClickTimer()->Period(); });
    ClickStart();
    QCOMPARE(periodWhileOpen, 0);
    QCOMPARE(ClickTimer()->Period(), 1000);
}

void OptimisationRunTest::ticksRaiseEveryCount_data() {
    QTest::addColumn<QStringList>("before");  // rows 1 to 9
    QTest::addColumn<QStringList>("after");
    QTest::newRow("fresh counts") << QStringList(9, QStringLiteral("0")) << QStringList(9, QStringLiteral("1"));
    QTest::newRow("user-edited counts keep their offsets")
        << QStringList{"0", "7", "", "abc", "2.5", "-3", "1e3", "12abc", QStringLiteral(u"１２")}
        << QStringList{"1", "8", "1", "1", "3.5", "-2", "1001", "13", "13"};
    QTest::newRow("numbers the user would not expect")
        << QStringList{"0", "0x10", "inf", "nan", "1,5", " 4", "1e999", "-0", QStringLiteral(u"　７")}
        << QStringList{"1", "1", "1", "1", "2", "5", "inf", "1", "8"};
}

void OptimisationRunTest::ticksRaiseEveryCount() {
    QFETCH(QStringList, before);
    QFETCH(QStringList, after);
    for (int row = 1; row <= 9; ++row)
        SetText(CountBox(row), before[row - 1]);
    sim::OnClickTick();
    for (int row = 1; row <= 9; ++row)
        QCOMPARE(Text(CountBox(row)), after[row - 1]);
}

void OptimisationRunTest::theLimitStopsTheRun_data() {
    QTest::addColumn<QString>("rowOne");
    QTest::addColumn<QString>("afterTick");
    QTest::addColumn<bool>("stops");
    QTest::newRow("48 goes on") << "48" << "49" << false;
    QTest::newRow("49 reaches 50") << "49" << "50" << true;
    QTest::newRow("100 was past it") << "100" << "101" << true;
    QTest::newRow("48.9 falls short") << "48.9" << "49.9" << false;
    QTest::newRow("within the tolerance") << "48.99999999" << "49.99999999" << true;
    QTest::newRow("a fraction past it") << "49.5" << "50.5" << true;
}

void OptimisationRunTest::theLimitStopsTheRun() {
    QFETCH(QString, rowOne);
    QFETCH(QString, afterTick);
    QFETCH(bool, stops);
    SetText(CountBox(1), rowOne);
    SetText(CountBox(2), QStringLiteral("100"));  // only row 1 is held to the limit
    SetTimerPeriod(u"时钟1", 1000);
    MessageBoxAnswerer answerer;
    sim::OnClickTick();
    QCOMPARE(Text(CountBox(1)), afterTick);
    QCOMPARE(Text(CountBox(2)), QStringLiteral("101"));
    QCOMPARE(ClickTimer()->Period(), stops ? 0 : 1000);
    QCOMPARE(answerer.Texts(), stops ? QStringList{kLimit} : QStringList{});
}

void OptimisationRunTest::aRunOnRealTicksStopsAtTheLimit() {
    SetText(QStringLiteral(u"编辑框2"), QStringLiteral(u"标题"));
    SetText(CountBox(1), QStringLiteral("48"));
    MessageBoxAnswerer answerer;
    ClickStart();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.Texts().size(), 2, testing_support::kWaitMs);
    QCOMPARE(answerer.Texts(), (QStringList{kStarted, kLimit}));
    QCOMPARE(Text(CountBox(1)), QStringLiteral("50"));
    for (int row = 2; row <= 9; ++row)
        QCOMPARE(Text(CountBox(row)), QStringLiteral("2"));
    QCOMPARE(ClickTimer()->Period(), 0);
    QTest::qWait(1200);
    QCOMPARE(Text(CountBox(1)), QStringLiteral("50"));  // stopped: no further tick
}

void OptimisationRunTest::startAfterTheLimitAddsOne() {
    SetText(QStringLiteral(u"编辑框1"), QStringLiteral("seo"));
    for (int row = 1; row <= 9; ++row)
        SetText(CountBox(row), QStringLiteral("50"));
    MessageBoxAnswerer answerer;
    ClickStart();
    QTRY_COMPARE_WITH_TIMEOUT(answerer.Texts().size(), 2, testing_support::kWaitMs);
    QCOMPARE(answerer.Texts(), (QStringList{kStarted, kLimit}));
    for (int row = 1; row <= 9; ++row)
        QCOMPARE(Text(CountBox(row)), QStringLiteral("51"));
    QCOMPARE(ClickTimer()->Period(), 0);
}

void OptimisationRunTest::startDuringARunKeepsItsPhase() {
    SetText(QStringLiteral(u"编辑框1"), QStringLiteral("seo"));
    int ticks = 0;
    connect(ClickTimer(), &FormTimer::Ticked, this, [&] { ++ticks; });
    {
        MessageBoxAnswerer answerer;
        ClickStart();
    }
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 1, testing_support::kWaitMs);
    QTest::qWait(500);
    // Pressed again halfway between ticks: the box stays open 300 ms and the
    // next tick still comes a second after the last one, not 1000 ms after the
    // box closes. At least 800 ms of the period have passed by then.
    MessageBoxAnswerer answerer(300);
    ClickStart();
    const int remaining = ClickTimer()->RemainingTime();
    QCOMPARE(answerer.Texts(), QStringList{kStarted});
    if (ticks == 1)  // the tick that was due may already have come, which also keeps the phase
        QVERIFY2(remaining <= 200, qPrintable(QString::number(remaining)));
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 2, testing_support::kWaitMs);
    QCOMPARE(Text(CountBox(1)), QStringLiteral("2"));
    SetTimerPeriod(u"时钟1", 0);
}

void OptimisationRunTest::theLimitMessageCanOpenOverTheStartMessage() {
    // A run is going with row 1 at 49: start is pressed again and its box is
    // left open. The next tick reaches the limit behind it and opens the limit
    // box over it. Closing the start box then sets the period again, which
    // starts a new run, and its first tick stops it once more at 51.
    SetText(QStringLiteral(u"编辑框1"), QStringLiteral("seo"));
    SetText(CountBox(1), QStringLiteral("49"));
    SetTimerPeriod(u"时钟1", 1000);
    // The start box stays open until the limit box has opened over it, however
    // long the tick takes to come, up to the longest wait.
    int opened = 0;
    QElapsedTimer clock;
    clock.start();
    MessageBoxAnswerer answerer([](const QString&) { return 50; }, [&opened](QMessageBox*) { ++opened; },
                                [&] { return opened < 2 && clock.elapsed() < testing_support::kWaitMs; });
    ClickStart();
    QCOMPARE(answerer.Texts(), (QStringList{kStarted, kLimit}));  // the limit box opened while start's was open
    QCOMPARE(Text(CountBox(1)), QStringLiteral("50"));
    QCOMPARE(ClickTimer()->Period(), 1000);  // set again when the start box closed
    QTRY_COMPARE_WITH_TIMEOUT(answerer.Texts().size(), 3, testing_support::kWaitMs);
    QCOMPARE(answerer.Texts().last(), kLimit);
    QCOMPARE(Text(CountBox(1)), QStringLiteral("51"));
    QCOMPARE(ClickTimer()->Period(), 0);
}

void OptimisationRunTest::rejectedStartLeavesARunGoing() {
    SetText(QStringLiteral(u"编辑框1"), QStringLiteral("seo"));
    {
        MessageBoxAnswerer answerer;
        ClickStart();
    }
    SetText(QStringLiteral(u"编辑框1"), QString());
    MessageBoxAnswerer answerer;
    ClickStart();
    QCOMPARE(answerer.Texts(), QStringList{kEmptyGrid});
    QCOMPARE(ClickTimer()->Period(), 1000);
    SetTimerPeriod(u"时钟1", 0);
}

QTEST_MAIN(OptimisationRunTest)
#include "optimisation_run_test.moc"
