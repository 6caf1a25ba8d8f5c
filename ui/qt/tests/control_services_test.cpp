// What the control services of the Qt front end do that only its toolkit
// calls for: a character the toolkit's text holds and no Windows control can
// (U+0000) never reads as an empty text, and the hidden proxy buffer draws
// what it holds only once it is on screen. Everything both programs do is in
// the contract suite (sim/tests/contract), run against each.
#include <QtTest>

#include "ui/control_services.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"

using namespace ui;

class ControlServicesTest : public QObject {
    Q_OBJECT

private slots:
    void aNulCharacterNeverReadsAsEmpty_data();
    void aNulCharacterNeverReadsAsEmpty();
    void theBufferDrawsItsTextOnceOnScreen();
};

void ControlServicesTest::aNulCharacterNeverReadsAsEmpty_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("alone") << QString(QChar(u'\0'));
    QTest::newRow("before a digit") << QString(QChar(u'\0')) + u'5';
    QTest::newRow("after a digit") << QStringLiteral("5") + QChar(u'\0');
}

// A text crosses the services as bytes ended by a zero byte: a U+0000 the
// box holds must not end it early, nor lose what stands after it.
void ControlServicesTest::aNulCharacterNeverReadsAsEmpty() {
    QFETCH(QString, typed);
    MainWindow window;
    window.findChild<EditBox*>(QStringLiteral(u"编辑框1"))->setText(typed);
    const values::Text text = GetControlText(u"编辑框1");
    QVERIFY2(!text.empty() && text[0] != '\0', qPrintable(QByteArray::fromStdString(text).toHex()));
    QCOMPARE(text.find('\0'), values::Text::npos);
    QCOMPARE(text.find('5') != values::Text::npos, typed.contains(u'5'));
}

void ControlServicesTest::theBufferDrawsItsTextOnceOnScreen() {
    MainWindow window;
    AppendEditText(u"编辑框__5", "a\r\n");
    AppendEditText(u"编辑框__5", "b\r\n");
    auto* buffer = qobject_cast<MultiLineEditBox*>(window.Control(u"编辑框__5"));
    window.show();
    qobject_cast<PageTabs*>(window.Control(u"选择夹1"))->SetCurrentIndex(1);
    QVERIFY(buffer->toPlainText().isEmpty());  // hidden, as it always is in the program: nothing laid out
    // Shown, it draws its text with the caret at the end, and follows appends.
    buffer->show();
    QCOMPARE(buffer->toPlainText(), QStringLiteral("a\nb\n"));
    QCOMPARE(buffer->textCursor().position(), buffer->document()->characterCount() - 1);
    AppendEditText(u"编辑框__5", "c");
    QCOMPARE(buffer->toPlainText(), QStringLiteral("a\nb\nc"));
    QCOMPARE(buffer->textCursor().position(), buffer->document()->characterCount() - 1);
    QVERIFY(!buffer->document()->isUndoAvailable());
    QCOMPARE(QByteArray::fromStdString(GetControlText(u"编辑框__5")), QByteArray("a\r\nb\r\nc"));
    // No scroll bars, as the form's multi-line box has none.
    QCOMPARE(buffer->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(buffer->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

QTEST_MAIN(ControlServicesTest)
#include "control_services_test.moc"
