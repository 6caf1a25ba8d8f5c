// The form's edit box, held to the toolkit's own line edit: editing by
// keyboard, pointer, clipboard and input method; undo; scrolling to the caret
// in any script; what a screen reader hears and can ask; the editable combo
// fields; and a megabyte kept byte for byte.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QAccessibleTextInterface>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>

#include "ui/control_services.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"
#include "ui/testing/waits.h"

using namespace ui;

namespace {

// A key sequence, written as the user presses it: text is typed, and the
// names below press one key each; "<c-right>*3" presses it three times.
void Press(QWidget* widget, const QString& keys) {
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> named = {
        {"<left>", {Qt::Key_Left, Qt::NoModifier}},
        {"<right>", {Qt::Key_Right, Qt::NoModifier}},
        {"<home>", {Qt::Key_Home, Qt::NoModifier}},
        {"<end>", {Qt::Key_End, Qt::NoModifier}},
        {"<bs>", {Qt::Key_Backspace, Qt::NoModifier}},
        {"<del>", {Qt::Key_Delete, Qt::NoModifier}},
        {"<down>", {Qt::Key_Down, Qt::NoModifier}},
        {"<up>", {Qt::Key_Up, Qt::NoModifier}},
        {"<s-left>", {Qt::Key_Left, Qt::ShiftModifier}},
        {"<s-right>", {Qt::Key_Right, Qt::ShiftModifier}},
        {"<s-home>", {Qt::Key_Home, Qt::ShiftModifier}},
        {"<c-left>", {Qt::Key_Left, Qt::ControlModifier}},
        {"<c-right>", {Qt::Key_Right, Qt::ControlModifier}},
        {"<c-bs>", {Qt::Key_Backspace, Qt::ControlModifier}},
        {"<c-del>", {Qt::Key_Delete, Qt::ControlModifier}},
        {"<c-a>", {Qt::Key_A, Qt::ControlModifier}},
        {"<c-v>", {Qt::Key_V, Qt::ControlModifier}},
        {"<c-z>", {Qt::Key_Z, Qt::ControlModifier}},
        {"<c-s-z>", {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier}},
        {"<enter>", {Qt::Key_Return, Qt::NoModifier}},
    };
    static const QRegularExpression token(QStringLiteral("(<[a-z-]+>)(?:\\*(\\d+))?|."),
                                          QRegularExpression::UseUnicodePropertiesOption);
    for (auto it = token.globalMatch(keys); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (named.contains(match.captured(1))) {
            const auto [key, modifiers] = named[match.captured(1)];
            const int times = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
            for (int i = 0; i < times; ++i)
                QTest::keyClick(widget, key, modifiers);
        } else {
            const QString part = match.captured();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, part);
            QApplication::sendEvent(widget, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, part);
            QApplication::sendEvent(widget, &release);
        }
    }
}

void Compose(QWidget* widget, const QString& preedit, int caret) {
    QInputMethodEvent compose(preedit, {{QInputMethodEvent::Cursor, caret, 1, QVariant()}});
    QApplication::sendEvent(widget, &compose);
}

void SendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The point in the middle of the character at `offset`, as drawn.
QPoint At(EditBox* box, int offset) {
    const QRect rect = box->characterRect(offset);
    return {rect.left() + std::max(1, rect.width() / 2 - 1), rect.center().y()};
}

// The inside of a box, where text and caret are drawn.
QRect Inside(QWidget* box) {
    return box->rect().adjusted(2, 2, -2, -2);
}

// Where the caret is and what is laid out, for a failure's message.
QString Placement(EditBox* box) {
    return QStringLiteral("caret at x %1 of %2 characters, laid out from %3 to %4")
        .arg(box->cursorRect().x())
        .arg(box->text().size())
        .arg(box->laidOutStart())
        .arg(box->laidOutEnd());
}

// A line edit of the toolkit's, sized and placed as the box, to hold the box
// to: every case the two share gives the same result in both.
struct Reference {
    explicit Reference(EditBox* box) : edit(box->parentWidget()) {
        edit.setGeometry(box->geometry());
        edit.setFont(box->font());
        edit.show();
    }
    ~Reference() { edit.hide(); }
    QLineEdit edit;
};

bool JoiningLetter(QChar c) {
    return c.script() == QChar::Script_Arabic && c.isLetter();
}

// The enabled state of each item of the box's context menu, by its name.
QHash<QString, bool> MenuItems(EditBox* box) {
    const QPoint at = box->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &event);
    QHash<QString, bool> items;
    auto* menu = box->findChild<QMenu*>();
    if (!menu)
        return items;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            items.insert(action->text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')), action->isEnabled());
    }
    menu->close();
    delete menu;
    return items;
}

const QString kMixed = u"关键词优化软件测试"_qs.repeated(3) + u"مرحبا بالعالم "_qs.repeated(12) + u"结束"_qs;

}  // namespace

class EditBoxTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void keys_data();
    void keys();
    void arrowsFollowTheWayTheTextReads_data();
    void arrowsFollowTheWayTheTextReads();
    void undoRuns_data();
    void undoRuns();
    void undoHistoryIsBounded();
    void wordStopsAsTheToolkitFindsThem();
    void doubleClickSelectsAWord_data();
    void doubleClickSelectsAWord();
    void doubleClickThenDragGrowsByWords();
    void clipboard();
    void contextMenu();
    void tabSelectsTheWholeText();
    void inputMethodComposesThenCommits();
    void composingAtTheEndOfALongTitleStaysInView_data();
    void composingAtTheEndOfALongTitleStaysInView();
    void movingTheCaretCommitsTheComposition_data();
    void movingTheCaretCommitsTheComposition();
    void aSelectionBesideTheCompositionIsHighlightedWhereItIsDrawn_data();
    void aSelectionBesideTheCompositionIsHighlightedWhereItIsDrawn();
    void caretStaysInView_data();
    void caretStaysInView();
    void rightToLeftRunsKeepTheCaretInView_data();
    void rightToLeftRunsKeepTheCaretInView();
    void longRightToLeftRunsKeepTheCaretAndTypingInView_data();
    void longRightToLeftRunsKeepTheCaretAndTypingInView();
    void anyEditingKeepsTheCaretInView();
    void draggingPastTheLeftEdgeScrollsSteadily();
    void manyZeroWidthCharactersAreLaidOutAStretchAtATime();
    void clickPlacesTheCaret();
    void clicksLandAsInTheToolkitsLineEdit_data();
    void clicksLandAsInTheToolkitsLineEdit();
    void accessibleText();
    void accessibleTextAroundAnOffset();
    void characterExtentsOutOfView();
    void accessibleTextOfAMegabyteIsReadAroundTheOffset();
    void comboFieldsAreEditBoxes();
    void aMegabyteIsKeptByteForByte();

private:
    EditBox* box_ = nullptr;
    MainWindow* window_ = nullptr;
};

void EditBoxTest::init() {
    window_ = new MainWindow;
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_, ui::testing::kWaitMs));
    box_ = window_->findChild<EditBox*>(QStringLiteral(u"编辑框2"));
    box_->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(box_->hasFocus(), ui::testing::kWaitMs);
}

void EditBoxTest::cleanup() {
    delete window_;
    window_ = nullptr;
}

// ------------------------------------------------------------ keys

void EditBoxTest::keys_data() {
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<bool>("asTheToolkit");  // the toolkit's line edit does the same
    QTest::newRow("typing") << "" << u"seo 关键词"_qs << u"seo 关键词"_qs << "" << true;
    QTest::newRow("backspace and delete") << "" << "abcd<left><left><bs><del>" << "ad" << "" << true;
    QTest::newRow("home and end") << "" << "bc<home>a<end>d" << "abcd" << "" << true;
    QTest::newRow("shift selects, typing replaces") << "" << "abcd<s-left><s-left>X" << "abX" << "" << true;
    QTest::newRow("shift+home") << "" << "abc<s-home>" << "abc" << "abc" << true;
    QTest::newRow("an emoji is one character") << "" << u"a😀b<left><left><bs>"_qs << u"😀b"_qs << "" << true;
    QTest::newRow("backspace over an emoji") << "" << u"a😀<bs>"_qs << "a" << "" << true;
    QTest::newRow("a mark stays with its letter") << "" << u"ae\u0301<left>x"_qs << u"axe\u0301"_qs << "" << true;
    QTest::newRow("backspace takes a mark off its letter") << "" << u"ae\u0301<bs>"_qs << "ae" << "" << true;
    QTest::newRow("words") << "" << "one two three<c-left><c-left>X<c-right>Y" << "one Xtwo Ythree" << "" << true;
    QTest::newRow("ctrl+backspace") << "" << "one two<c-bs>" << "one " << "" << true;
    // The toolkit's line edit stretches the selection to the word before and
    // deletes all of it; a selection is what the user means to delete.
    QTest::newRow("ctrl+backspace deletes the selection") << "one two three" << "<end><s-left>*5<c-bs>" << "one two "
                                                          << "" << false;
    QTest::newRow("select all") << "" << "abc<c-a>" << "abc" << "abc" << true;
    QTest::newRow("enter types nothing") << "" << "ab<enter>" << "ab" << "" << true;
    QTest::newRow("after text set by the program") << "0" << "<end>1" << "01" << "" << true;
    // Undo brings back what was deleted, selected; what was typed over a
    // selection goes again and the selection comes back.
    QTest::newRow("undo after ctrl+backspace") << "one two three" << "<end><c-bs><c-z>" << "one two three" << "three" << true;
    QTest::newRow("undo after ctrl+delete") << "one two three" << "<c-del><c-z>" << "one two three" << "one " << true;
    QTest::newRow("undo after typing over a selection") << "one two three" << "<c-right><s-right>*3X<c-z>"
                                                        << "one two three" << "two" << true;
    QTest::newRow("undo after a backspace on a selection") << "one two three" << "<c-right><s-right>*3<bs><c-z>"
                                                           << "one two three" << "two" << true;
}

void EditBoxTest::keys() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, selected);
    QFETCH(bool, asTheToolkit);
    box_->setText(start);
    Press(box_, keys);
    QCOMPARE(box_->text(), text);
    QCOMPARE(box_->selectedText(), selected);
    if (asTheToolkit) {
        Reference reference(box_);
        reference.edit.setText(start);
        reference.edit.setCursorPosition(0);
        Press(&reference.edit, keys);
        QCOMPARE(reference.edit.text(), box_->text());
        QCOMPARE(reference.edit.cursorPosition(), box_->cursorPosition());
        QCOMPARE(reference.edit.selectedText(), box_->selectedText());
    }
}

void EditBoxTest::arrowsFollowTheWayTheTextReads_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys");
    const QString hebrew = u"שלום עולם"_qs;
    const QString mixed = u"abc שלום עולם def"_qs;
    const QString arabicFirst = u"مرحبا بالعالم seo 关键词"_qs;
    for (const auto& [name, text] : {std::pair{"hebrew", hebrew}, std::pair{"hebrew in latin", mixed},
                                     std::pair{"arabic, then latin and chinese", arabicFirst}}) {
        for (const int start : {0, 3, static_cast<int>(text.size())}) {
            QTest::addRow("%s from %d: right", name, start) << text << start << "<right>*4X";
            QTest::addRow("%s from %d: left", name, start) << text << start << "<left>*4X";
            QTest::addRow("%s from %d: ctrl+right", name, start) << text << start << "<c-right>*2X";
            QTest::addRow("%s from %d: ctrl+left", name, start) << text << start << "<c-left>*2X";
            QTest::addRow("%s from %d: shift+right, then left", name, start) << text << start << "<s-right>*3<left>X";
            QTest::addRow("%s from %d: shift+left, then right", name, start) << text << start << "<s-left>*3<right>X";
        }
    }
}

void EditBoxTest::arrowsFollowTheWayTheTextReads() {
    // The arrows move as in the toolkit's line edit: forward in the text in
    // a text whose first letter reads from left to right, backward in one
    // whose first letter reads from right to left; typing lands where the
    // caret went.
    QFETCH(QString, text);
    QFETCH(int, start);
    QFETCH(QString, keys);
    box_->setText(text, start);
    Reference reference(box_);
    reference.edit.setText(text);
    reference.edit.setCursorPosition(start);
    Press(box_, keys);
    Press(&reference.edit, keys);
    QCOMPARE(box_->text(), reference.edit.text());
    QCOMPARE(box_->cursorPosition(), reference.edit.cursorPosition());
    QVERIFY(Inside(box_).contains(box_->cursorRect().center()));
}

void EditBoxTest::undoRuns_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("a run of typing") << "seo<c-z>" << "";
    QTest::newRow("a run of backspaces") << "abcdef<bs>*3<c-z>" << "abcdef";
    QTest::newRow("a run of deletes") << "abcdef<home><del>*3<c-z>" << "abcdef";
    QTest::newRow("typing after backspacing is a step of its own") << "abc<bs>d<c-z>" << "ab";
    QTest::newRow("backspacing after typing too") << "abc<bs><bs><c-z>" << "abc";
    QTest::newRow("a caret move ends a run") << "ab<left>c<c-z>" << "ab";
    QTest::newRow("undo, then redo") << "abc<bs><c-z><c-s-z>" << "ab";
}

void EditBoxTest::undoRuns() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    Press(box_, keys);
    QCOMPARE(box_->text(), text);
    Reference reference(box_);
    Press(&reference.edit, keys);
    QCOMPARE(reference.edit.text(), text);
}

void EditBoxTest::undoHistoryIsBounded() {
    // A dozen pastes of a megabyte: the history keeps the last steps, not a
    // dozen copies, and the last paste can still be undone.
    const QString megabyte(1 << 19, QChar(u'词'));
    QGuiApplication::clipboard()->setText(megabyte);
    for (int paste = 0; paste < 12; ++paste) {
        Press(box_, QString::number(paste % 10));
        Press(box_, "<c-v>");
    }
    QCOMPARE(box_->text().size(), 12 * (megabyte.size() + 1));
    QVERIFY2(box_->undoHistorySize() <= LineEditing::kHistoryBudget + megabyte.size(),
             qPrintable(QString::number(box_->undoHistorySize())));
    Press(box_, "<c-z>");
    QCOMPARE(box_->text().size(), 11 * (megabyte.size() + 1) + 1);
    int undone = 1;
    while (box_->isUndoAvailable()) {
        box_->undo();
        ++undone;
    }
    QVERIFY2(undone < 24, qPrintable(QString::number(undone)));  // not every one of the 24 steps
    QVERIFY(!box_->text().isEmpty());
}

void EditBoxTest::wordStopsAsTheToolkitFindsThem() {
    const QString text = QStringLiteral("hello, world foo.bar baz");
    const auto stops = [&text](QWidget* edit, auto position, const QString& start, const QString& key) {
        QList<int> seen;
        Press(edit, start);
        for (int i = 0; i < text.size() && (seen.isEmpty() || seen.size() < 12); ++i) {
            Press(edit, key);
            seen << position();
        }
        return seen;
    };
    box_->setText(text);
    Reference reference(box_);
    reference.edit.setText(text);
    const QList<int> forward = stops(box_, [this] { return box_->cursorPosition(); }, "<home>", "<c-right>");
    QCOMPARE(forward.mid(0, 4), QList<int>({5, 7, 13, 16}));
    QCOMPARE(forward, stops(&reference.edit, [&] { return reference.edit.cursorPosition(); }, "<home>", "<c-right>"));
    const QList<int> backward = stops(box_, [this] { return box_->cursorPosition(); }, "<end>", "<c-left>");
    QCOMPARE(backward, stops(&reference.edit, [&] { return reference.edit.cursorPosition(); }, "<end>", "<c-left>"));
}

void EditBoxTest::doubleClickSelectsAWord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("word");
    QTest::newRow("a run of Han characters") << u"hello world, 你好世界 foo"_qs << 13 << u"你好世界"_qs;
    QTest::newRow("a Latin word") << u"hello world, 你好世界 foo"_qs << 8 << "world";
    QTest::newRow("the last word") << u"hello world, 你好世界 foo"_qs << 19 << "foo";
}

void EditBoxTest::doubleClickSelectsAWord() {
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, word);
    box_->setText(text);
    QTest::mouseDClick(box_, Qt::LeftButton, {}, At(box_, offset));
    QCOMPARE(box_->selectedText(), word);
}

void EditBoxTest::doubleClickThenDragGrowsByWords() {
    box_->setText(QStringLiteral("alpha beta gamma delta"));
    const QPoint beta = At(box_, 7);
    SendMouse(box_, QEvent::MouseButtonPress, beta, Qt::LeftButton);
    SendMouse(box_, QEvent::MouseButtonRelease, beta, Qt::NoButton);
    SendMouse(box_, QEvent::MouseButtonDblClick, beta, Qt::LeftButton);
    QCOMPARE(box_->selectedText(), QStringLiteral("beta"));
    SendMouse(box_, QEvent::MouseMove, At(box_, 13), Qt::LeftButton);  // into "gamma"
    QCOMPARE(box_->selectedText(), QStringLiteral("beta gamma"));
    SendMouse(box_, QEvent::MouseMove, At(box_, 2), Qt::LeftButton);  // back into "alpha"
    QCOMPARE(box_->selectedText(), QStringLiteral("alpha beta"));
    SendMouse(box_, QEvent::MouseButtonRelease, At(box_, 2), Qt::NoButton);
    QCOMPARE(box_->selectedText(), QStringLiteral("alpha beta"));
}

// ------------------------------------------------------------ clipboard and menu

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

void EditBoxTest::contextMenu() {
    box_->setText(QStringLiteral("seo"));
    QGuiApplication::clipboard()->setText(QString());
    QHash<QString, bool> items = MenuItems(box_);
    QCOMPARE(items.size(), 7);
    QCOMPARE(items.value(QStringLiteral("Paste")), false);  // nothing to paste
    QCOMPARE(items.value(QStringLiteral("Select All")), true);
    QCOMPARE(items.value(QStringLiteral("Copy")), false);

    QGuiApplication::clipboard()->setText(QStringLiteral("keyword"));
    box_->selectAll();
    items = MenuItems(box_);
    QCOMPARE(items.value(QStringLiteral("Paste")), true);
    QCOMPARE(items.value(QStringLiteral("Select All")), false);  // all of it is selected already
    QCOMPARE(items.value(QStringLiteral("Copy")), true);
}

void EditBoxTest::tabSelectsTheWholeText() {
    auto* next = window_->findChild<EditBox*>(QStringLiteral(u"编辑框3"));  // after 编辑框2 in the focus order
    QCOMPARE(next->text(), QStringLiteral("0"));
    QTest::keyClick(box_, Qt::Key_Tab);
    QTRY_VERIFY_WITH_TIMEOUT(next->hasFocus(), ui::testing::kWaitMs);
    QCOMPARE(next->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(next, QStringLiteral("47"));
    QCOMPARE(next->text(), QStringLiteral("47"));
}

// ------------------------------------------------------------ input methods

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

void EditBoxTest::composingAtTheEndOfALongTitleStaysInView_data() {
    QTest::addColumn<QString>("composing");
    QTest::addColumn<int>("caret");
    QTest::newRow("caret after the composition") << u"中国"_qs << 2;
    QTest::newRow("caret at its start") << u"中国"_qs << 0;
    QTest::newRow("pinyin letters") << u"zhong guo"_qs << 9;
}

void EditBoxTest::composingAtTheEndOfALongTitleStaysInView() {
    QFETCH(QString, composing);
    QFETCH(int, caret);
    const QString title = u"关键词优化软件测试"_qs.repeated(3) + u"结束"_qs;  // 29 characters, wider than the box
    box_->setText(title);
    Press(box_, "<end>");
    Compose(box_, composing, caret);
    // The candidate window goes where the input method's caret is: in the
    // box, after the text already there.
    const QRect caretRect = box_->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    QVERIFY2(Inside(box_).contains(caretRect.center()), qPrintable(QString::number(caretRect.x())));
    const QRect last = box_->characterRect(static_cast<int>(title.size()) - 1);
    QVERIFY(last.isValid());
    QVERIFY(caretRect.center().x() >= last.right());
    // All of the composition is in view, not drawn past the right edge.
    const int composedWidth = box_->fontMetrics().horizontalAdvance(composing);
    QVERIFY2(last.right() + composedWidth <= Inside(box_).right() + 1,
             qPrintable(QStringLiteral("%1 + %2").arg(last.right()).arg(composedWidth)));

    // The toolkit's line edit in the same place keeps its caret in view too.
    Reference reference(box_);
    reference.edit.setText(title);
    reference.edit.setFocus();
    Press(&reference.edit, "<end>");
    Compose(&reference.edit, composing, caret);
    reference.edit.repaint();  // the toolkit's line edit scrolls as it paints
    QVERIFY(reference.edit.rect().contains(reference.edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().center()));
}

void EditBoxTest::movingTheCaretCommitsTheComposition_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a click before the text") << "click";
    QTest::newRow("the Home key") << "home";
    QTest::newRow("a screen reader") << "accessible";
}

void EditBoxTest::movingTheCaretCommitsTheComposition() {
    QFETCH(QString, how);
    box_->setText(QStringLiteral("abcdef"));
    Press(box_, "<end>");
    const QPoint beforeA = box_->characterRect(0).topLeft() + QPoint(1, 2);
    Compose(box_, u"你好"_qs, 2);
    QCOMPARE(box_->text(), QStringLiteral("abcdef"));
    if (how == QLatin1String("click"))
        QTest::mouseClick(box_, Qt::LeftButton, {}, beforeA);
    else if (how == QLatin1String("home"))
        Press(box_, "<home>");
    else
        QAccessible::queryAccessibleInterface(box_)->textInterface()->setCursorPosition(0);
    // Committed where it was typed, then the caret moved.
    QCOMPARE(box_->text(), u"abcdef你好"_qs);
    QCOMPARE(box_->preeditText(), QString());
    QCOMPARE(box_->cursorPosition(), 0);
    Press(box_, " ");
    QCOMPARE(box_->text(), u" abcdef你好"_qs);
}

void EditBoxTest::aSelectionBesideTheCompositionIsHighlightedWhereItIsDrawn_data() {
    // An input method may select text while it composes; the composed text
    // is drawn at the caret, so what is selected after the caret is drawn
    // after it, unless the view was scrolled (by a screen reader) to text
    // past the caret, where nothing composed is drawn.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<int>("scrolledTo");  // -1: not scrolled
    QTest::newRow("before the composition") << "abcdefghij" << 2 << 6 << -1;
    QTest::newRow("after the composition") << "abcdefghij" << 6 << 2 << -1;
    QTest::newRow("after the composition, scrolled past the caret") << QString(3000, QLatin1Char('w')) << 1010
                                                                     << 1000 << 1005;
}

void EditBoxTest::aSelectionBesideTheCompositionIsHighlightedWhereItIsDrawn() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(int, scrolledTo);
    const QString composing = u"你好"_qs;
    box_->setText(text, cursor);
    QInputMethodEvent compose(composing, {{QInputMethodEvent::Cursor, static_cast<int>(composing.size()), 1, QVariant()},
                                          {QInputMethodEvent::Selection, anchor, cursor - anchor, QVariant()}});
    QApplication::sendEvent(box_, &compose);
    QCOMPARE(box_->preeditText(), composing);
    QCOMPARE(box_->cursorPosition(), cursor);
    QCOMPARE(box_->selectedText(), text.mid(std::min(anchor, cursor), std::abs(anchor - cursor)));
    if (scrolledTo >= 0) {
        box_->scrollTo(static_cast<int>(text.size()) - 1);  // far off, then back to just past the caret
        box_->scrollTo(scrolledTo);
        QVERIFY2(box_->laidOutStart() > cursor, qPrintable(Placement(box_)));
    }
    // Where the first selected character in view is drawn, and how wide the
    // selected characters in view are.
    const int first = std::max(box_->selectionStart(), box_->laidOutStart());
    const bool composedBefore = first >= cursor && box_->laidOutStart() <= cursor;
    const int left = composedBefore ? box_->cursorRect().x() + 1  // the caret, after the composed text
                                    : box_->characterRect(first).left();
    const int width = box_->fontMetrics().horizontalAdvance(text.mid(first, box_->selectionEnd() - first));

    // The columns of the box drawn in the highlight's colour.
    const QImage image = box_->grab().toImage();
    const QRgb highlight = box_->palette().color(QPalette::Highlight).rgb();
    const QRect band = box_->cursorRect();
    int from = image.width();
    int to = -1;
    for (int x = 0; x < image.width(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            if (image.pixel(x, y) == highlight) {
                from = std::min(from, x);
                to = std::max(to, x);
            }
        }
    }
    const QString where = QStringLiteral("highlighted from x %1 to %2, the selection is drawn from %3 to %4; %5")
                              .arg(from)
                              .arg(to)
                              .arg(left)
                              .arg(left + width - 1)
                              .arg(Placement(box_));
    QVERIFY2(std::abs(from - left) <= 2 && std::abs(to - (left + width - 1)) <= 2, qPrintable(where));
}

// ------------------------------------------------------------ the caret in view

void EditBoxTest::caretStaysInView_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("Chinese") << QString(20000, QChar(u'词'));
    QTest::newRow("ASCII") << QString(50000, QLatin1Char('w'));
    QTest::newRow("zero-width, then wide") << QString(30000, QChar(0x200B)) + QString(2000, QLatin1Char('w'));
    QTest::newRow("uncovered") << QString::fromUcs4(std::u32string(10000, U'\U000F0041').data(), 10000);
    QTest::newRow("Arabic") << u"مرحبا بالعالم "_qs.repeated(2000);
    QTest::newRow("mixed") << kMixed.repeated(20);
}

void EditBoxTest::caretStaysInView() {
    QFETCH(QString, text);
    box_->setText(text);
    QCOMPARE(box_->laidOutStart(), 0);
    Press(box_, "<end>");
    QVERIFY(box_->laidOutStart() > 0);
    QVERIFY2(Inside(box_).contains(box_->cursorRect().center()),
             qPrintable(Placement(box_)));
    Press(box_, "x");
    QVERIFY2(Inside(box_).contains(box_->cursorRect().center()),
             qPrintable(Placement(box_)));
    QVERIFY(box_->text().endsWith(QLatin1Char('x')));
    Press(box_, "<home>");
    QCOMPARE(box_->laidOutStart(), 0);
    QVERIFY2(Inside(box_).contains(box_->cursorRect().center()),
             qPrintable(Placement(box_)));
}

void EditBoxTest::longRightToLeftRunsKeepTheCaretAndTypingInView_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("typed");
    const QString words = u"مرحبا بالعالم "_qs;
    for (const int length : {1000, 4500, 9000, 40000}) {
        const QString run = words.repeated(length / words.size() + 1).left(length);
        QTest::addRow("%d letters of arabic after latin: end, then typing", length) << u"seo "_qs + run << "<end>" << "xyz";
        QTest::addRow("%d letters of arabic: end, then typing", length) << run << "<end>" << u"ابت"_qs;
        QTest::addRow("%d letters of arabic: home, then typing", length) << run << "<home>" << u"ابت"_qs;
        QTest::addRow("%d letters of hebrew after latin: end, then typing hebrew", length)
            << u"seo "_qs + u"שלום עולם "_qs.repeated(length / 10) << "<end>" << u"אבג"_qs;
    }
}

void EditBoxTest::longRightToLeftRunsKeepTheCaretAndTypingInView() {
    // However long the run, after the key and after each letter typed the
    // caret is in view, and so is what was typed.
    QFETCH(QString, text);
    QFETCH(QString, keys);
    QFETCH(QString, typed);
    box_->setText(text);
    Press(box_, keys);
    QVERIFY2(Inside(box_).contains(box_->cursorRect().center()), qPrintable(Placement(box_)));
    for (const QChar letter : typed) {
        Press(box_, QString(letter));
        QVERIFY2(Inside(box_).contains(box_->cursorRect().center()), qPrintable(Placement(box_)));
        const int at = box_->text().lastIndexOf(letter, box_->cursorPosition());
        QVERIFY2(Inside(box_).intersects(box_->characterRect(at)),
                 qPrintable(QStringLiteral("the letter typed at %1 is out of view; ").arg(at) + Placement(box_)));
    }
}

void EditBoxTest::rightToLeftRunsKeepTheCaretInView_data() {
    QTest::addColumn<QString>("keys");
    QTest::newRow("end") << "<end>";
    QTest::newRow("right, character by character") << "<home>" + QString("<right>").repeated(200);
    QTest::newRow("ctrl+right, word by word") << "<home>" + QString("<c-right>").repeated(40);
    QTest::newRow("left from the end") << "<end>" + QString("<left>").repeated(200);
    QTest::newRow("ctrl+left from the end") << "<end>" + QString("<c-left>").repeated(40);
}

void EditBoxTest::rightToLeftRunsKeepTheCaretInView() {
    QFETCH(QString, keys);
    QGuiApplication::clipboard()->setText(kMixed);
    Press(box_, "<c-v>");
    QCOMPARE(box_->text(), kMixed);
    // After every key the caret shows, and the stretch laid out never cuts
    // an Arabic word, whose letters would take other shapes at the cut.
    static const QRegularExpression token(QStringLiteral("<[a-z-]+>"));
    for (auto it = token.globalMatch(keys); it.hasNext();) {
        const QString key = it.next().captured();
        Press(box_, key);
        QVERIFY2(Inside(box_).contains(box_->cursorRect().center()),
                 qPrintable(QStringLiteral("%1 at %2: caret at x %3")
                                .arg(key)
                                .arg(box_->cursorPosition())
                                .arg(box_->cursorRect().x())));
        const QString& text = box_->text();
        for (int edge : {box_->laidOutStart(), box_->laidOutEnd()}) {
            QVERIFY2(edge <= 0 || edge >= text.size() || !(JoiningLetter(text.at(edge - 1)) && JoiningLetter(text.at(edge))),
                     qPrintable(QStringLiteral("the stretch is cut at %1").arg(edge)));
        }
    }
    // The end of the text, 结束, shows with the caret after it.
    Press(box_, "<end>");
    QVERIFY(Inside(box_).intersects(box_->characterRect(static_cast<int>(kMixed.size()) - 1)));
    QVERIFY(Inside(box_).intersects(box_->characterRect(static_cast<int>(kMixed.size()) - 2)));
    // And the box stays left-aligned: at the start, the first character is
    // at the left edge.
    Press(box_, "<home>");
    QVERIFY(std::abs(box_->characterRect(0).left() - box_->cursorRect().center().x()) <= 2);
}

void EditBoxTest::anyEditingKeepsTheCaretInView() {
    // Two thousand keys drawn from a fixed sequence over Chinese, Latin,
    // Arabic, digits, marks, zero-width and emoji text: after each, the caret
    // shows, the stretch laid out holds it, and no Arabic word is cut.
    const QStringList pieces = {u"关键词"_qs, u"seo "_qs, u"مرحبا "_qs, u"بالعالم"_qs, u"2026 "_qs, u"e\u0301"_qs,
                                u"\u200B\u200B"_qs, u"😀"_qs, u"。"_qs, u"a"_qs};
    const QStringList keys = {"<left>", "<right>", "<home>", "<end>", "<bs>", "<del>", "<c-left>", "<c-right>",
                              "<s-left>", "<s-right>", "<c-bs>", "<c-z>", "<c-s-z>", "<c-a>"};
    QGuiApplication::clipboard()->setText(kMixed.repeated(3));
    quint32 state = 20261216;
    const auto next = [&state](int bound) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<quint32>(bound));
    };
    for (int step = 0; step < 2000; ++step) {
        const int what = next(10);
        QString pressed;
        if (what < 5)
            pressed = pieces[next(static_cast<int>(pieces.size()))];
        else if (what < 9)
            pressed = keys[next(static_cast<int>(keys.size()))];
        else
            pressed = "<c-v>";
        Press(box_, pressed);
        QVERIFY2(Inside(box_).contains(box_->cursorRect().center()),
                 qPrintable(QStringLiteral("step %1, %2: %3").arg(step).arg(pressed, Placement(box_))));
        const int cursor = box_->cursorPosition();
        QVERIFY2(box_->laidOutStart() <= cursor && cursor <= box_->laidOutEnd(), qPrintable(Placement(box_)));
        const QString& text = box_->text();
        for (int edge : {box_->laidOutStart(), box_->laidOutEnd()}) {
            QVERIFY2(edge <= 0 || edge >= text.size() || !(JoiningLetter(text.at(edge - 1)) && JoiningLetter(text.at(edge))),
                     qPrintable(QStringLiteral("step %1: the stretch is cut at %2").arg(step).arg(edge)));
        }
    }
}

void EditBoxTest::draggingPastTheLeftEdgeScrollsSteadily() {
    box_->setText(QString(400, QLatin1Char('w')));
    Press(box_, "<end>");
    const int left = Inside(box_).left() + 1;
    const auto firstInView = [&] { return box_->offsetAt(QPoint(left, box_->height() / 2)); };
    const QPoint start = box_->rect().center();
    SendMouse(box_, QEvent::MouseButtonPress, start, Qt::LeftButton);
    int previous = firstInView();
    for (int move = 0; move < 20; ++move) {
        SendMouse(box_, QEvent::MouseMove, QPoint(-3, start.y()), Qt::LeftButton);
        const int now = firstInView();
        QVERIFY2(now < previous && previous - now <= 3,
                 qPrintable(QStringLiteral("move %1: from %2 to %3").arg(move).arg(previous).arg(now)));
        previous = now;
    }
    SendMouse(box_, QEvent::MouseButtonRelease, QPoint(-3, start.y()), Qt::NoButton);
}

void EditBoxTest::manyZeroWidthCharactersAreLaidOutAStretchAtATime() {
    box_->setText(QString(500000, QChar(0x200B)) + QStringLiteral("end"));
    for (const QString& keys : {QStringLiteral("<end>"), QStringLiteral("x"), QStringLiteral("<home>y"),
                                QStringLiteral("<end><bs>")}) {
        Press(box_, keys);
        QVERIFY2(box_->laidOutEnd() - box_->laidOutStart() <= 16384,
                 qPrintable(QStringLiteral("%1 to %2").arg(box_->laidOutStart()).arg(box_->laidOutEnd())));
        QVERIFY(Inside(box_).contains(box_->cursorRect().center()));
    }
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

void EditBoxTest::clicksLandAsInTheToolkitsLineEdit_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keys");
    const QString hebrew = u"שלום עולם "_qs.repeated(6);
    QTest::newRow("hebrew, then latin") << u"עולםXBE"_qs << "";
    QTest::newRow("arabic") << u"مرحبا بالعالم"_qs << "";
    QTest::newRow("latin") << u"seo keyword"_qs << "";
    QTest::newRow("hebrew wider than the box, from its start") << hebrew << "";
    QTest::newRow("hebrew wider than the box, from its end") << hebrew << "<end>";
    QTest::newRow("hebrew wider than the box, back from its end") << hebrew << QString("<end>") + QString("<right>").repeated(12);
    QTest::newRow("latin wider than the box, from its end") << u"keyword optimisation "_qs.repeated(4) << "<end>";
}

void EditBoxTest::clicksLandAsInTheToolkitsLineEdit() {
    // A text that reads from right to left is laid out and aligned as the
    // toolkit's line edit lays it out, scrolled as it scrolls: a click
    // anywhere lands on the same caret in both.
    QFETCH(QString, text);
    QFETCH(QString, keys);
    Reference reference(box_);
    for (QWidget* box : {static_cast<QWidget*>(box_), static_cast<QWidget*>(&reference.edit)}) {
        box->setFocus();
        Press(box, "<c-a><del>" + text + "<home>" + keys);
    }
    QCOMPARE(box_->text(), text);
    QString ours;
    QString theirs;
    for (int x = 2; x < box_->width() - 2; x += 3) {
        // Each painted first: the line edit scrolls as it paints.
        for (QWidget* box : {static_cast<QWidget*>(box_), static_cast<QWidget*>(&reference.edit)}) {
            box->repaint();
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(x, box->height() / 2));
        }
        ours += QStringLiteral(" %1").arg(box_->cursorPosition());
        theirs += QStringLiteral(" %1").arg(reference.edit.cursorPosition());
    }
    QCOMPARE(ours, theirs);
}

// ------------------------------------------------------------ assistive technology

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

void EditBoxTest::accessibleTextAroundAnOffset() {
    // Every character, word, sentence and line at, before and after every
    // offset, the caret (-2) and the end (-1) included, as the toolkit's line
    // edit answers: a screen reader that steps through the text hears the
    // same in either box. Where the toolkit's answer is no answer (nothing,
    // or a start of -1 before an end), the box answers -1 to -1.
    const QString text = u"Hello world. Second one, 关键词 优化 tools here!!"_qs;
    box_->setText(text);
    box_->setCursorPosition(8);
    Reference reference(box_);
    reference.edit.setText(text);
    reference.edit.setCursorPosition(8);
    QAccessibleTextInterface* ours = QAccessible::queryAccessibleInterface(box_)->textInterface();
    QAccessibleTextInterface* theirs = QAccessible::queryAccessibleInterface(&reference.edit)->textInterface();
    const int size = static_cast<int>(text.size());
    enum Ask { At, Before, After };
    const auto ask = [](QAccessibleTextInterface* asked, Ask around, int offset, QAccessible::TextBoundaryType type) {
        int start = -5;
        int end = -5;
        const QString found = around == At       ? asked->textAtOffset(offset, type, &start, &end)
                              : around == Before ? asked->textBeforeOffset(offset, type, &start, &end)
                                                 : asked->textAfterOffset(offset, type, &start, &end);
        return std::tuple(found, start, end);
    };
    for (const auto type : {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
                            QAccessible::LineBoundary, QAccessible::ParagraphBoundary, QAccessible::NoBoundary}) {
        for (const Ask around : {At, Before, After}) {
            for (int offset = -2; offset <= size + 1; ++offset) {
                const QString what = QStringLiteral("%1 %2 offset %3")
                                         .arg(QStringList{"at", "before", "after"}[around])
                                         .arg(int(type))
                                         .arg(offset);
                const auto [found, start, end] = ask(ours, around, offset, type);
                if (type == QAccessible::SentenceBoundary && around == At && (offset == -1 || offset == size)) {
                    // The toolkit never returns here; the box gives the last sentence.
                    QCOMPARE(found, u"Second one, 关键词 优化 tools here!!"_qs);
                    QCOMPARE(end, size);
                    continue;
                }
                auto [expected, expectedStart, expectedEnd] = ask(theirs, around, offset, type);
                if (expected.isEmpty() || expectedStart < 0)
                    expectedStart = expectedEnd = -1;
                QVERIFY2(found == expected && start == expectedStart && end == expectedEnd,
                         qPrintable(QStringLiteral("%1: \"%2\" %3 to %4, the toolkit \"%5\" %6 to %7")
                                        .arg(what, found)
                                        .arg(start)
                                        .arg(end)
                                        .arg(expected)
                                        .arg(expectedStart)
                                        .arg(expectedEnd)));
            }
        }
    }

    // Spans of the text, as the toolkit cuts them: -1 to the length is the
    // whole text, which is what a screen reader's -1 to -1 becomes.
    for (const auto& [from, to] : std::initializer_list<std::pair<int, int>>{
             {-1, -1}, {-1, size}, {0, -1}, {2, 1}, {40, 99}, {0, size}, {5, 10}, {size, size}, {size + 3, size + 9}})
        QCOMPARE(ours->text(from, to), theirs->text(from, to));
    QCOMPARE(ours->text(-1, size), text);
}

void EditBoxTest::characterExtentsOutOfView() {
    // A character scrolled out of view is where it would be drawn, off the
    // side of the box, as in the toolkit's line edit; past the end there is none.
    const QString text = u"关键词优化软件测试"_qs.repeated(5);
    box_->setText(text);
    Press(box_, "<end>");
    Reference reference(box_);
    reference.edit.setText(text);
    reference.edit.setCursorPosition(static_cast<int>(text.size()));
    QAccessibleTextInterface* ours = QAccessible::queryAccessibleInterface(box_)->textInterface();
    QAccessibleTextInterface* theirs = QAccessible::queryAccessibleInterface(&reference.edit)->textInterface();
    const QRect inside(box_->mapToGlobal(Inside(box_).topLeft()), Inside(box_).size());
    QVERIFY(!inside.contains(ours->characterRect(0)));  // the text is longer than the box
    for (int offset = 0; offset <= text.size(); ++offset) {
        const QRect rect = ours->characterRect(offset);
        QCOMPARE(rect.isValid(), theirs->characterRect(offset).isValid());
        if (offset < 3)
            QVERIFY2(rect.right() < inside.left(), qPrintable(QString::number(offset)));
    }
    QVERIFY(inside.intersects(ours->characterRect(static_cast<int>(text.size()) - 1)));
}

void EditBoxTest::accessibleTextOfAMegabyteIsReadAroundTheOffset() {
    // One word of a million letters: the word a screen reader is given is
    // the part of it around the offset, not a copy of the whole text.
    box_->setText(QString(1 << 20, QLatin1Char('a')));
    QAccessibleTextInterface* accessible = QAccessible::queryAccessibleInterface(box_)->textInterface();
    int from = -1;
    int to = -1;
    for (const int offset : {-1, -2, 500000, (1 << 20) - 1}) {
        for (const auto type : {QAccessible::WordBoundary, QAccessible::SentenceBoundary}) {
            const QString at = accessible->textAtOffset(offset, type, &from, &to);
            QVERIFY2(at.size() <= 2 * 4096 + 2, qPrintable(QString::number(at.size())));
            QCOMPARE(at.size(), to - from);
            const QString before = accessible->textBeforeOffset(offset, type, &from, &to);
            QVERIFY(before.size() <= 2 * 4096 + 2);
            const QString after = accessible->textAfterOffset(offset, type, &from, &to);
            QVERIFY(after.size() <= 2 * 4096 + 2);
        }
    }
}

// ------------------------------------------------------------ combo fields

void EditBoxTest::comboFieldsAreEditBoxes() {
    auto* combo = window_->findChild<EditableComboBox*>(QStringLiteral(u"组合框4"));
    QVERIFY(combo);
    EditBox* field = combo->Field();
    QVERIFY(field);
    QCOMPARE(field->text(), QString());
    QVERIFY(Inside(combo).contains(field->geometry().center()));

    combo->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(field->hasFocus(), ui::testing::kWaitMs);
    Press(field, "<down>");  // the next item, into the field
    QCOMPARE(combo->currentIndex(), 0);
    QCOMPARE(field->text(), QStringLiteral("xp"));
    Press(field, "<end>64");
    QCOMPARE(field->text(), QStringLiteral("xp64"));
    QCOMPARE(combo->currentIndex(), 0);  // typing picks nothing
    Press(field, "<down>");
    QCOMPARE(field->text(), QStringLiteral("win7"));
    emit combo->activated(1);  // the same item picked again from the list
    QCOMPARE(field->text(), QStringLiteral("win7"));

    // What a screen reader sees: a combo box whose value is the field's text,
    // with the list and the field as its children.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QVERIFY(accessible->state().editable);
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("win7"));
    QCOMPARE(accessible->childCount(), 2);
    QCOMPARE(accessible->child(1)->object(), field);
    QCOMPARE(accessible->child(1)->role(), QAccessible::EditableText);
    QCOMPARE(accessible->indexOfChild(accessible->child(0)), 0);

    // A megabyte in the field is kept, as in the boxes.
    const QString megabyte(1 << 19, QChar(u'词'));
    field->setText(megabyte);
    Press(field, "<end>z");
    QCOMPARE(field->text().size(), megabyte.size() + 1);
    QVERIFY(Inside(field).contains(field->cursorRect().center()));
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
