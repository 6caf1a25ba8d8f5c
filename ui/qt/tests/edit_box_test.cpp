// The form's edit box: editing by keyboard, pointer, clipboard and input
// method; undo; scrolling to the caret; its accessible text; and a megabyte
// kept byte for byte.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QtTest>

#include "ui/control_services.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"

using namespace ui;

class EditBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void typingIsUndoneAsOneRun();
    void undoAndRedoRestoreTextAndSelection();
    void clipboard();
    void tabSelectsTheWholeText();
    void inputMethodComposesThenCommits();
    void caretStaysInView_data();
    void caretStaysInView();
    void clickPlacesTheCaret();
    void accessibleText();
    void aMegabyteIsKeptByteForByte();

private:
    EditBox* box_ = nullptr;
    MainWindow* window_ = nullptr;
};

namespace {

// A key sequence, written as the user presses it: text is typed, and the
// names below press one key each.
void Press(QWidget* widget, const QString& keys) {
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"<left>", {Qt::Key_Left, Qt::NoModifier}},
        {"<right>", {Qt::Key_Right, Qt::NoModifier}},
        {"<home>", {Qt::Key_Home, Qt::NoModifier}},
        {"<end>", {Qt::Key_End, Qt::NoModifier}},
        {"<bs>", {Qt::Key_Backspace, Qt::NoModifier}},
        {"<del>", {Qt::Key_Delete, Qt::NoModifier}},
        {"<s-left>", {Qt::Key_Left, Qt::ShiftModifier}},
        {"<s-right>", {Qt::Key_Right, Qt::ShiftModifier}},
        {"<s-home>", {Qt::Key_Home, Qt::ShiftModifier}},
        {"<c-left>", {Qt::Key_Left, Qt::ControlModifier}},
        {"<c-right>", {Qt::Key_Right, Qt::ControlModifier}},
        {"<c-bs>", {Qt::Key_Backspace, Qt::ControlModifier}},
        {"<c-a>", {Qt::Key_A, Qt::ControlModifier}},
        {"<c-z>", {Qt::Key_Z, Qt::ControlModifier}},
        {"<enter>", {Qt::Key_Return, Qt::NoModifier}},
    };
    static const QRegularExpression token(QStringLiteral("<[a-z-]+>|."), QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = token.globalMatch(keys); it.hasNext();) {
        const QString part = it.next().captured();
        if (named.contains(part)) {
            QTest::keyClick(widget, named[part].first, named[part].second);
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, part);
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, part);
            QApplication::sendEvent(widget, &release);
        }
    }
}

}  // namespace

void EditBoxTest::init() {
    window_ = new MainWindow;
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
    box_ = window_->findChild<EditBox*>(QStringLiteral(u"编辑框2"));
    box_->setFocus();
    QTRY_VERIFY(box_->hasFocus());
}

void EditBoxTest::cleanup() {
    delete window_;
    window_ = nullptr;
}

void EditBoxTest::keys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::newRow("typing") << "" << u"seo 关键词"_qs << u"seo 关键词"_qs << "";
    QTest::newRow("backspace and delete") << "" << "abcd<left><left><bs><del>" << "ad" << "";
    QTest::newRow("home and end") << "" << "bc<home>a<end>d" << "abcd" << "";
    QTest::newRow("shift selects, typing replaces") << "" << "abcd<s-left><s-left>X" << "abX" << "";
    QTest::newRow("shift+home") << "" << "abc<s-home>" << "abc" << "abc";
    QTest::newRow("an emoji is one character") << "" << u"a😀b<left><left><bs>"_qs << u"😀b"_qs << "";
    QTest::newRow("backspace over an emoji") << "" << u"a😀<bs>"_qs << "a" << "";
    QTest::newRow("a mark stays with its letter") << "" << u"ae\u0301<left>x"_qs << u"axe\u0301"_qs << "";
    QTest::newRow("words") << "" << "one two three<c-left><c-left>X<c-right>Y" << "one Xtwo Ythree" << "";
    QTest::newRow("ctrl+backspace") << "" << "one two<c-bs>" << "one " << "";
    QTest::newRow("select all") << "" << "abc<c-a>" << "abc" << "abc";
    QTest::newRow("enter types nothing") << "" << "ab<enter>" << "ab" << "";
    QTest::newRow("after text set by the program") << "0" << "<end>1" << "01" << "";
}

void EditBoxTest::keys() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    box_->setText(start);
    Press(box_, keys);
    QCOMPARE(box_->text(), text);
    QCOMPARE(box_->selectedText(), selected);
}

void EditBoxTest::typingIsUndoneAsOneRun() {
    Press(box_, "seo");
    QVERIFY(box_->isUndoAvailable());
    Press(box_, "<c-z>");
    QCOMPARE(box_->text(), QString());
    box_->redo();
    QCOMPARE(box_->text(), QStringLiteral("seo"));
    QCOMPARE(box_->cursorPosition(), 3);
}

void EditBoxTest::undoAndRedoRestoreTextAndSelection() {
    Press(box_, "one two");
    box_->setSelection(4, 3);
    Press(box_, "<del>");
    QCOMPARE(box_->text(), QStringLiteral("one "));
    box_->undo();
    QCOMPARE(box_->text(), QStringLiteral("one two"));
    QCOMPARE(box_->selectedText(), QStringLiteral("two"));  // as it was before the delete
    box_->redo();
    QCOMPARE(box_->text(), QStringLiteral("one "));
    box_->setText(QStringLiteral("set by the program"));
    QVERIFY(!box_->isUndoAvailable());
}

void EditBoxTest::clipboard() {
    Press(box_, u"北京网通"_qs);
    box_->setSelection(0, 2);
    box_->cut();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"北京"_qs);
    QCOMPARE(box_->text(), u"网通"_qs);
    Press(box_, "<end>");
    box_->paste();
    QCOMPARE(box_->text(), u"网通北京"_qs);
    QGuiApplication::clipboard()->setText(QStringLiteral("a\r\nb"));  // a line break is kept, as typed
    box_->setText(QString());
    box_->paste();
    QCOMPARE(box_->text(), QStringLiteral("a\r\nb"));
}

void EditBoxTest::tabSelectsTheWholeText() {
    auto* next = window_->findChild<EditBox*>(QStringLiteral(u"编辑框3"));  // after 编辑框2 in the focus order
    QCOMPARE(next->text(), QStringLiteral("0"));
    QTest::keyClick(box_, Qt::Key_Tab);
    QTRY_VERIFY(next->hasFocus());
    QCOMPARE(next->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(next, QStringLiteral("47"));
    QCOMPARE(next->text(), QStringLiteral("47"));
}

void EditBoxTest::inputMethodComposesThenCommits() {
    box_->setText(QStringLiteral("seo?"));
    box_->setSelection(3, 1);
    QInputMethodEvent compose(QStringLiteral("nihao"), {});  // composing over the selection replaces it
    QApplication::sendEvent(box_, &compose);
    QCOMPARE(box_->text(), QStringLiteral("seo"));  // composing text is not the box's yet
    QCOMPARE(box_->inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("seo"));
    QInputMethodEvent commit;
    commit.setCommitString(u"你好"_qs);
    QApplication::sendEvent(box_, &commit);
    QCOMPARE(box_->text(), u"seo你好"_qs);
    QCOMPARE(box_->inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);
    QVERIFY(box_->rect().contains(box_->inputMethodQuery(Qt::ImCursorRectangle).toRect()));
}

void EditBoxTest::caretStaysInView_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QString(20000, QChar(u'词'));
    QTest::newRow("ASCII") << QString(50000, QLatin1Char('w'));
    QTest::newRow("zero-width, then wide") << QString(30000, QChar(0x200B)) + QString(2000, QLatin1Char('w'));
    QTest::newRow("uncovered") << QString::fromUcs4(std::u32string(10000, U'\U000F0041').data(), 10000);
}

void EditBoxTest::caretStaysInView() {
    QFETCH(QString, text);
    box_->setText(text);
    QCOMPARE(box_->laidOutStart(), 0);
    Press(box_, "<end>");
    qDebug() << "start" << box_->laidOutStart() << "end" << box_->laidOutEnd() << "size" << box_->text().size() << box_->cursorRect() << box_->rect();
    QVERIFY(box_->laidOutStart() > 0);
    QVERIFY2(box_->rect().contains(box_->cursorRect()), qPrintable(QString::number(box_->cursorRect().x())));
    Press(box_, "x");
    QVERIFY(box_->rect().contains(box_->cursorRect()));
    QVERIFY(box_->text().endsWith(QLatin1Char('x')));
    Press(box_, "<home>");
    QCOMPARE(box_->laidOutStart(), 0);
    QVERIFY(box_->rect().contains(box_->cursorRect()));
}

void EditBoxTest::clickPlacesTheCaret() {
    box_->setText(QStringLiteral("abcdef"));
    const QRect d = box_->characterRect(3);
    QVERIFY(d.isValid());
    QTest::mouseClick(box_, Qt::LeftButton, {}, QPoint(d.left() + 1, d.center().y()));
    QCOMPARE(box_->cursorPosition(), 3);
    QTest::mouseDClick(box_, Qt::LeftButton, {}, QPoint(d.left() + 1, d.center().y()));
    QCOMPARE(box_->selectedText(), QStringLiteral("abcdef"));
    QCOMPARE(box_->offsetAt(QPoint(d.left() + 1, d.center().y())), 3);
}

void EditBoxTest::accessibleText() {
    box_->setText(u"北京网通-10"_qs);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(box_);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::EditableText);
    QCOMPARE(accessible->text(QAccessible::Name), u"第1行 标题"_qs);
    QVERIFY(accessible->state().editable);
    QAccessibleTextInterface* text = accessible->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 7);
    QCOMPARE(text->text(0, 2), u"北京"_qs);
    text->setSelection(0, 2, 4);
    QCOMPARE(box_->selectedText(), u"网通"_qs);
    int start = -1;
    int end = -1;
    text->selection(0, &start, &end);
    QCOMPARE(start, 2);
    QCOMPARE(end, 4);
    QVERIFY(text->characterRect(0).isValid());
    accessible->editableTextInterface()->replaceText(0, 7, QStringLiteral("seo"));
    QCOMPARE(box_->text(), QStringLiteral("seo"));
}

void EditBoxTest::aMegabyteIsKeptByteForByte() {
    // Half a million two-byte characters, pasted as a user would: every byte
    // reads back, and the box stays editable at both ends.
    QString words;
    const QString phrase = u"关键词优化软件"_qs;
    while (words.size() < (1 << 19))
        words += phrase;
    words.truncate(1 << 19);
    const values::Text expected = ProgramText(std::u16string_view(reinterpret_cast<const char16_t*>(words.utf16()), words.size()));
    QCOMPARE(expected.size(), size_t{1} << 20);
    QGuiApplication::clipboard()->setText(words);
    QTest::keyClick(box_, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(GetControlText(u"编辑框2"), expected);
    Press(box_, "<home>a<end>z");
    QCOMPARE(box_->text().size(), words.size() + 2);
    QVERIFY(box_->text().startsWith(QLatin1Char('a')) && box_->text().endsWith(QLatin1Char('z')));

    SetControlText(u"编辑框3", "7" + expected);
    QCOMPARE(GetControlText(u"编辑框3"), "7" + expected);
}

QTEST_MAIN(EditBoxTest)
#include "edit_box_test.moc"
