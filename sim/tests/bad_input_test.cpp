// Odd input through the window and its bindings: a megabyte typed into every
// box of the grid (digits that overflow, a count followed by a megabyte of
// words, keywords and titles of a megabyte each) and bytes written that are
// not whole characters (a lead byte after a digit or before one, a megabyte
// of lead bytes). Starting the run and a tick take them without a crash; each
// count reads the number its text starts with, and the keywords and titles
// are left as they were. What a count box reads from every other text is in
// the contract suite (sim/tests/contract: EveryCountBoxReadsItsNumberAsTyped).
#include <QPushButton>
#include <QtTest>

#include "app/qt/program.h"
#include "sim/routines.h"
#include "ui/control_services.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/controls.h"
#include "ui/qt/main_window.h"
#include "ui/qt/tests/message_boxes.h"

using namespace ui;

namespace {

constexpr int kMegabyte = 1 << 20;

EditBox* Box(MainWindow& window, int number) {
    return window.findChild<EditBox*>(QStringLiteral(u"编辑框") + QString::number(number));
}

}  // namespace

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void aMegabyteInEveryBox();
    void bytesThatAreNotWholeCharacters();
};

void BadInputTest::aMegabyteInEveryBox() {
    MainWindow window;
    app::BindRoutines(window);
    window.show();
    const QString digits = QString(kMegabyte, u'9');                // reads as an overflow
    const QString words = QString(kMegabyte / 2, QChar(u'词'));      // a megabyte in GBK
    for (int number = 1; number <= 27; ++number)
        Box(window, number)->setText(number % 3 == 0 ? (number == 3 ? QStringLiteral("7") + words : digits) : words);

    {
        testing_support::MessageBoxAnswerer answerer;
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral(u"按钮1")), Qt::LeftButton);
        QCOMPARE(answerer.Texts(), QStringList{QStringLiteral(u"已开始优化")});
    }
    sim::OnClickTick();
    QCOMPARE(Box(window, 3)->text(), QStringLiteral("8"));
    QCOMPARE(Box(window, 6)->text(), QStringLiteral("inf"));
    QCOMPARE(Box(window, 1)->text().size(), words.size());  // keywords and titles untouched
    SetTimerPeriod(u"时钟1", 0);
}

void BadInputTest::bytesThatAreNotWholeCharacters() {
    MainWindow window;
    // Texts written through the services may end in a lead byte or hold a
    // lead byte before an ASCII one; the box shows a replacement, reads back
    // without a crash, and the number before it still counts.
    SetControlText(u"编辑框3", "5\x81");
    SetControlText(u"编辑框6", "\x81" "9");
    SetControlText(u"编辑框9", std::string(kMegabyte, '\xB1'));
    sim::OnClickTick();
    QCOMPARE(GetControlText(u"编辑框3"), "6");
    QCOMPARE(GetControlText(u"编辑框9"), "1");
    QVERIFY(!GetControlText(u"编辑框6").empty());
}

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
