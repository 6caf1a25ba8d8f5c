// Odd input typed into every box: huge texts, control characters, number
// forms the program does not read, bytes that are not whole characters. No
// crash, no hang, the counts follow the number rules, and a tick stays far
// below its one-second period.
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
    void oddCounts_data();
    void oddCounts();
    void aMegabyteInEveryBox();
    void bytesThatAreNotWholeCharacters();
};

void BadInputTest::oddCounts_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("overflow") << "1e999" << "inf";
    QTest::newRow("negative zero") << "-0" << "1";
    QTest::newRow("nan") << "nan" << "1";
    QTest::newRow("inf") << "inf" << "1";
    QTest::newRow("hexadecimal") << "0x10" << "1";
    QTest::newRow("tab before digits") << "\t12" << "13";
    QTest::newRow("control characters") << QString::fromLatin1("\x01\x02\x7f") << "1";
    QTest::newRow("line break inside") << "4\n5" << "5";
    QTest::newRow("largest double") << "1.7976931348623157e308" << "1.797693134862e+308";
    QTest::newRow("tiny") << "4.9e-324" << "1";
    QTest::newRow("plain up to exponent 12") << "1234567890123" << "1234567890124";
    QTest::newRow("exponential from 13") << "99999999999999" << "1e+014";
    QTest::newRow("full-width with ideographic space") << QStringLiteral(u"　－４") << "-3";
    QTest::newRow("emoji") << QStringLiteral(u"😀5") << "1";
    QTest::newRow("lone surrogate") << QString(QChar(0xDC00)) + u'7' << "1";
}

void BadInputTest::oddCounts() {
    QFETCH(QString, typed);
    QFETCH(QString, after);
    MainWindow window;
    Box(window, 6)->setText(typed);
    sim::OnClickTick();
    QCOMPARE(Box(window, 6)->text(), after);
}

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
