// What each key does to a single-line box, worked out from the editing state
// alone, as the toolkit's line edit maps its keys: through the desktop's own
// bindings, in left-to-right and right-to-left text, with a selection and
// without, under Windows' keys and X11's.
#include <QKeyEvent>
#include <QKeySequence>
#include <QtTest>

#include "ui/qt/line_editing.h"

using namespace ui;
using Action = KeyEdit::Action;
using Kind = LineEditing::EditKind;

// Lets keys_data use the enum as a column type, since Qt Test stores its columns by meta-type. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(QKeySequence::StandardKey)

namespace {

// Two words of four letters with a space between, nine units in all: the second word starts at
// position 5.
const QString kHebrew = QStringLiteral(u"שלום עולם");

// A key press: the desktop's first binding of `binding`, or `key` with
// `modifiers` and `text` when `binding` is UnknownKey.
QKeyEvent Press(QKeySequence::StandardKey binding, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    // The binding must have at least one key on this desktop; keys() skips the row beforehand if
    // it has none. Only the first combination of the first binding is used, and the event carries
    // no text.
    if (binding != QKeySequence::UnknownKey) {
        const QKeyCombination combination = QKeySequence::keyBindings(binding).value(0)[0];
        return QKeyEvent(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    }
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

// Spells out an edit for the failure message. Action and kind appear as their enum numbers, and
// the range is half open.
QString Describe(const KeyEdit& edit) {
    return QStringLiteral("action %1 [%2, %3) \"%4\" kind %5")
        .arg(static_cast<int>(edit.action))
        .arg(edit.from)
        .arg(edit.to)
        .arg(edit.text)
        .arg(static_cast<int>(edit.kind));
}

}  // namespace

// Needs no widget: each test sets up a LineEditing, makes a key event and compares the KeyEdit
// that EditForKey returns. The keys are never delivered to anything.
class LineKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void deleteToEndOfLine();
};

// Each row holds the state before (text, anchor, cursor), the key, and the edit expected of it.
// Positions count UTF-16 units. Equal anchor and cursor mean no selection.
void LineKeysTest::keys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QKeySequence::StandardKey>("binding");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("windowsKeys");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("kind");

    // Seven characters, with the second word starting at position 4.
    const QString latin = QStringLiteral("abc def");
    // For keys named by what they do, so the row holds whichever key the desktop binds to it. Key,
    // modifiers and text stay empty because Press ignores them when there is a binding.
    const auto row = [&](const char* name, const QString& text, int anchor, int cursor, QKeySequence::StandardKey binding,
                         bool windowsKeys, Action action, int from, int to, Kind kind = Kind::Other) {
        QTest::newRow(name) << text << anchor << cursor << binding << 0 << 0 << QString() << windowsKeys
                            << static_cast<int>(action) << from << to << QString() << static_cast<int>(kind);
    };
    // For keys given by code. UnknownKey as the binding makes Press use the key, modifiers and
    // text of the row. These rows run with windowsKeys off.
    const auto raw = [&](const char* name, const QString& text, int anchor, int cursor, int key,
                         Qt::KeyboardModifiers modifiers, const QString& typed, Action action, int from, int to,
                         const QString& inserted = {}, Kind kind = Kind::Other) {
        QTest::newRow(name) << text << anchor << cursor << QKeySequence::UnknownKey << key
                            << static_cast<int>(modifiers.toInt()) << typed << false << static_cast<int>(action)
                            << from << to << inserted << static_cast<int>(kind);
    };

    // Arrows: Right goes on in a text that reads left to right, back in one
    // that reads right to left.
    row("right", latin, 2, 2, QKeySequence::MoveToNextChar, false, Action::MoveTo, 0, 3);
    row("left", latin, 2, 2, QKeySequence::MoveToPreviousChar, false, Action::MoveTo, 0, 1);
    // The binding is the one for the next character, yet the caret goes from 2 to 1: on screen,
    // right is towards the start of this text.
    row("right in Hebrew", kHebrew, 2, 2, QKeySequence::MoveToNextChar, false, Action::MoveTo, 0, 1);
    row("left in Hebrew", kHebrew, 2, 2, QKeySequence::MoveToPreviousChar, false, Action::MoveTo, 0, 3);
    // Words turn round in the same way: from the second word at 5 this goes back to 0, and the
    // next row goes from 0 on to 5.
    row("ctrl+right in Hebrew", kHebrew, 5, 5, QKeySequence::MoveToNextWord, false, Action::MoveTo, 0, 0);
    row("ctrl+left in Hebrew", kHebrew, 0, 0, QKeySequence::MoveToPreviousWord, false, Action::MoveTo, 0, 5);
    row("shift+right in Hebrew", kHebrew, 2, 2, QKeySequence::SelectNextChar, false, Action::SelectTo, 0, 1);
    row("ctrl+right", latin, 0, 0, QKeySequence::MoveToNextWord, false, Action::MoveTo, 0, 4);
    // From the end at 7 the selection reaches back to 4, the start of the last word.
    row("ctrl+shift+left", latin, 7, 7, QKeySequence::SelectPreviousWord, false, Action::SelectTo, 0, 4);
    row("shift+end", latin, 2, 2, QKeySequence::SelectEndOfLine, false, Action::SelectTo, 0, 7);
    row("home", latin, 5, 5, QKeySequence::MoveToStartOfLine, false, Action::MoveTo, 0, 0);
    // A selection and an arrow: X11's keys put the caret at the selection's
    // edge, Windows' move it on from where it was.
    row("left on a selection, X11 keys", latin, 1, 4, QKeySequence::MoveToPreviousChar, false, Action::MoveTo, 0, 1);
    // The selection runs from 1 to the caret at 4. Windows' keys step from the caret, 4 - 1 = 3,
    // where the row before takes the left edge, 1.
    row("left on a selection, Windows keys", latin, 1, 4, QKeySequence::MoveToPreviousChar, true, Action::MoveTo, 0, 3);
    row("right on a selection, X11 keys", latin, 4, 1, QKeySequence::MoveToNextChar, false, Action::MoveTo, 0, 4);
    // Here the caret is at the left end, 1, so Windows' keys give 2, while X11's go to the right
    // edge, 4.
    row("right on a selection, Windows keys", latin, 4, 1, QKeySequence::MoveToNextChar, true, Action::MoveTo, 0, 2);
    // Deleting words: the word goes as though selected from the caret; a
    // selection goes instead when there is one.
    row("ctrl+backspace", latin, 7, 7, QKeySequence::DeleteStartOfWord, false, Action::RemoveAsSelected, 7, 4);
    // The range starts at the caret and ends at the far side of the word, so it may run backwards:
    // 7 to 4 in the row before, 0 to 4 here.
    row("ctrl+delete", latin, 0, 0, QKeySequence::DeleteEndOfWord, false, Action::RemoveAsSelected, 0, 4);
    row("ctrl+backspace on a selection", latin, 1, 3, QKeySequence::DeleteStartOfWord, false, Action::Replace, 1, 3);
    // Delete takes a whole grapheme; Backspace a mark off its letter.
    row("delete a letter with its mark", QStringLiteral(u"e\u0301x"), 0, 0, QKeySequence::Delete, false, Action::Replace,
        0, 2, Kind::Deleting);
    // Removing a selection has the kind Other, unlike a Delete without one, which is Deleting.
    row("delete a selection", latin, 1, 3, QKeySequence::Delete, false, Action::Replace, 1, 3);
    // The letter and its combining mark are two units. From 2 only the unit from 1 to 2 goes,
    // which leaves the bare letter.
    raw("backspace a mark", QStringLiteral(u"e\u0301x"), 2, 2, Qt::Key_Backspace, Qt::NoModifier, {}, Action::Replace, 1,
        2, {}, Kind::Backspacing);
    // The emoji takes two UTF-16 units, 1 to 3, and both must go together; half a pair is not a
    // valid character.
    raw("backspace a surrogate pair", QStringLiteral(u"a\U0001F600"), 3, 3, Qt::Key_Backspace, Qt::NoModifier, {},
        Action::Replace, 1, 3, {}, Kind::Backspacing);
    raw("shift+backspace", latin, 3, 3, Qt::Key_Backspace, Qt::ShiftModifier, {}, Action::Replace, 2, 3, {},
        Kind::Backspacing);
    // With nothing to the left the result is still a Replace, of the empty range 0 to 0, and not
    // None.
    raw("backspace at the start", latin, 0, 0, Qt::Key_Backspace, Qt::NoModifier, {}, Action::Replace, 0, 0, {},
        Kind::Backspacing);
    // Typing replaces the selection.
    raw("typing", latin, 3, 3, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), Action::Replace, 3, 3,
        QStringLiteral("x"), Kind::Typing);
    // The anchor is behind the caret, 5 and 1, but the range comes out in ascending order, 1 to 5.
    raw("typing over a selection", latin, 5, 1, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), Action::Replace, 1, 5,
        QStringLiteral("x"), Kind::Typing);
    raw("typing with shift", latin, 0, 0, Qt::Key_X, Qt::ShiftModifier, QStringLiteral("X"), Action::Replace, 0, 0,
        QStringLiteral("X"), Kind::Typing);
    // Text decides here and not the key: the code is unknown, yet all three characters go in at
    // the caret in one edit.
    raw("a committed Chinese word", latin, 7, 7, Qt::Key_unknown, Qt::NoModifier, QStringLiteral(u"关键词"),
        Action::Replace, 7, 7, QStringLiteral(u"关键词"), Kind::Typing);
    // Keys that are not the box's.
    raw("enter", latin, 0, 0, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), Action::None, 0, 0);
    // Escape, like Return and Tab, arrives with a control character as its text, which must not be
    // inserted.
    raw("escape", latin, 0, 0, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"), Action::None, 0, 0);
    raw("tab", latin, 0, 0, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"), Action::None, 0, 0);
    raw("ctrl+tab", latin, 0, 0, Qt::Key_Tab, Qt::ControlModifier, QStringLiteral("\t"), Action::None, 0, 0);
    raw("ctrl+page down", latin, 0, 0, Qt::Key_PageDown, Qt::ControlModifier, {}, Action::None, 0, 0);
    raw("up", latin, 0, 0, Qt::Key_Up, Qt::NoModifier, {}, Action::None, 0, 0);
    // Ctrl+Q carries the control character 0x11 as text, and that is no typing either.
    raw("ctrl with a letter bound to nothing", latin, 0, 0, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"),
        Action::None, 0, 0);
    // Alt does not stop typing: the event has printable text, so it is inserted.
    raw("alt with a letter", latin, 0, 0, Qt::Key_Q, Qt::AltModifier, QStringLiteral("q"), Action::Replace, 0, 0,
        QStringLiteral("q"), Kind::Typing);
    // The clipboard and history keys.
    row("undo", latin, 0, 0, QKeySequence::Undo, false, Action::Undo, 0, 0);
    row("redo", latin, 0, 0, QKeySequence::Redo, false, Action::Redo, 0, 0);
    // Cut and copy are reported even though nothing is selected; only the action is worked out
    // from the key, and the range stays 0 to 0.
    row("cut", latin, 0, 0, QKeySequence::Cut, false, Action::Cut, 0, 0);
    row("copy", latin, 0, 0, QKeySequence::Copy, false, Action::Copy, 0, 0);
    row("paste", latin, 0, 0, QKeySequence::Paste, false, Action::Paste, 0, 0);
    row("select all", latin, 0, 0, QKeySequence::SelectAll, false, Action::SelectAll, 0, 0);
}

void LineKeysTest::keys() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QKeySequence::StandardKey, binding);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    QFETCH(bool, windowsKeys);
    QFETCH(int, action);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, inserted);
    QFETCH(int, kind);
    // Has to come before Press, which takes the first binding without checking that there is one.
    if (binding != QKeySequence::UnknownKey && QKeySequence::keyBindings(binding).isEmpty())
        QSKIP("this desktop binds no key to that");

    LineEditing editing;
    editing.setText(text, 0);
    // Set after the text, because the positions refer to it.
    editing.setSelection(anchor, cursor);
    const QKeyEvent press = Press(binding, key, Qt::KeyboardModifiers::fromInt(modifiers), typed);
    const KeyEdit got = EditForKey(press, editing, windowsKeys);
    // The edits are compared whole, so a row also fixes the fields its key leaves at their
    // defaults.
    const KeyEdit want{static_cast<Action>(action), from, to, inserted, static_cast<Kind>(kind)};
    QVERIFY2(got == want, qPrintable(QStringLiteral("got %1, want %2").arg(Describe(got), Describe(want))));
}

// Ctrl+K, where the desktop binds it, cuts the rest of the line from the
// caret, whatever is selected; at the end it only drops the selection.
void LineKeysTest::deleteToEndOfLine() {
    const QList<QKeySequence> bindings = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine);
    if (bindings.isEmpty())
        QSKIP("this desktop binds no key to deleting to the end of the line");
    const QKeyCombination combination = bindings.first()[0];
    const QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    LineEditing editing;
    editing.setText(QStringLiteral("abc def"), 0);

    // Anchor 0, caret 2: the cut runs from the caret to the end, 2 to 7, and the selected "ab"
    // stays.
    editing.setSelection(0, 2);
    KeyEdit got = EditForKey(press, editing, false);
    QCOMPARE(static_cast<int>(got.action), static_cast<int>(Action::CutToEnd));
    QCOMPARE(got.from, 2);
    QCOMPARE(got.to, 7);

    // The caret is already at the end, 7, with 3 to 7 selected. A move to 7 drops the selection
    // and removes no text.
    editing.setSelection(3, 7);
    got = EditForKey(press, editing, false);
    QCOMPARE(static_cast<int>(got.action), static_cast<int>(Action::MoveTo));
    QCOMPARE(got.to, 7);
}

// The application object has to exist before the tests run, because the key bindings are asked of
// the desktop's platform theme.
QTEST_MAIN(LineKeysTest)
#include "line_keys_test.moc"
