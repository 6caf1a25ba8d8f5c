// What each key does to a single-line box, worked out and carried out on the
// editing state alone, on a desktop of X11's keys and on one of Windows', each
// given by its bindings (as the toolkit's generic X11 desktop and its Windows
// one bind them), whatever desktop the test runs on: the key map, sequences
// of keys with their undo steps and the clipboard, and the one record each
// operation returns.
#include <QKeyEvent>
#include <QRegularExpression>
#include <QtTest>

#include "ui/qt/line_editing.h"

using namespace ui;
using Action = KeyEdit::Action;
using Key = QKeySequence::StandardKey;

namespace {

// The bindings the box asks about, as the toolkit binds them on its generic
// X11 desktop and on Windows: those the two share, then each one's own.
std::vector<KeyBindings::Binding> Bindings(std::vector<KeyBindings::Binding> own) {
    std::vector<KeyBindings::Binding> bindings = {
        {Key::Undo, Qt::CTRL | Qt::Key_Z},
        {Key::Redo, Qt::CTRL | Qt::SHIFT | Qt::Key_Z},
        {Key::Cut, Qt::CTRL | Qt::Key_X},
        {Key::Cut, Qt::SHIFT | Qt::Key_Delete},
        {Key::Copy, Qt::CTRL | Qt::Key_C},
        {Key::Copy, Qt::CTRL | Qt::Key_Insert},
        {Key::Paste, Qt::CTRL | Qt::Key_V},
        {Key::Paste, Qt::SHIFT | Qt::Key_Insert},
        {Key::SelectAll, Qt::CTRL | Qt::Key_A},
        {Key::Delete, QKeyCombination(Qt::Key_Delete)},
        {Key::MoveToNextChar, QKeyCombination(Qt::Key_Right)},
        {Key::MoveToPreviousChar, QKeyCombination(Qt::Key_Left)},
        {Key::MoveToNextWord, Qt::CTRL | Qt::Key_Right},
        {Key::MoveToPreviousWord, Qt::CTRL | Qt::Key_Left},
        {Key::MoveToStartOfLine, QKeyCombination(Qt::Key_Home)},
        {Key::MoveToEndOfLine, QKeyCombination(Qt::Key_End)},
        {Key::MoveToStartOfDocument, Qt::CTRL | Qt::Key_Home},
        {Key::MoveToEndOfDocument, Qt::CTRL | Qt::Key_End},
        {Key::SelectNextChar, Qt::SHIFT | Qt::Key_Right},
        {Key::SelectPreviousChar, Qt::SHIFT | Qt::Key_Left},
        {Key::SelectNextWord, Qt::CTRL | Qt::SHIFT | Qt::Key_Right},
        {Key::SelectPreviousWord, Qt::CTRL | Qt::SHIFT | Qt::Key_Left},
        {Key::SelectStartOfLine, Qt::SHIFT | Qt::Key_Home},
        {Key::SelectEndOfLine, Qt::SHIFT | Qt::Key_End},
        {Key::SelectStartOfDocument, Qt::CTRL | Qt::SHIFT | Qt::Key_Home},
        {Key::SelectEndOfDocument, Qt::CTRL | Qt::SHIFT | Qt::Key_End},
        {Key::DeleteStartOfWord, Qt::CTRL | Qt::Key_Backspace},
        {Key::DeleteEndOfWord, Qt::CTRL | Qt::Key_Delete},
    };
    bindings.insert(bindings.end(), own.begin(), own.end());
    return bindings;
}

const KeyBindings kX11(KeyBindings::Scheme::X11, Bindings({
                                                     {Key::Undo, QKeyCombination(Qt::Key_F14)},
                                                     {Key::Cut, QKeyCombination(Qt::Key_F20)},
                                                     {Key::Paste, Qt::CTRL | Qt::SHIFT | Qt::Key_Insert},
                                                     {Key::Delete, Qt::CTRL | Qt::Key_D},
                                                     {Key::MoveToEndOfLine, Qt::CTRL | Qt::Key_E},
                                                     {Key::DeleteEndOfLine, Qt::CTRL | Qt::Key_K},
                                                     {Key::DeleteCompleteLine, Qt::CTRL | Qt::Key_U},
                                                 }));

const KeyBindings kWindows(KeyBindings::Scheme::Windows, Bindings({
                                                             {Key::Undo, Qt::ALT | Qt::Key_Backspace},
                                                             {Key::Redo, Qt::CTRL | Qt::Key_Y},
                                                             {Key::Redo, Qt::ALT | Qt::SHIFT | Qt::Key_Backspace},
                                                         }));

// Two words of four letters with a space between, nine units in all: the second word starts at
// position 5.
const QString kHebrew = QStringLiteral(u"שלום עולם");

// One key press, made into the toolkit's event where it is pressed.
struct Press {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    [[nodiscard]] QKeyEvent event() const { return QKeyEvent(QEvent::KeyPress, key, modifiers, text); }
};

// Keys written as the user presses them: text is typed a character at a
// time, and each name in angle brackets presses one key, with c- for Ctrl,
// s- for Shift, a- for Alt and m- for Super; "<left>*3" presses it three times.
QList<Press> Keys(const QString& keys) {
    static const QHash<QString, Qt::Key> named = {
        {"left", Qt::Key_Left},      {"right", Qt::Key_Right}, {"home", Qt::Key_Home},
        {"end", Qt::Key_End},        {"bs", Qt::Key_Backspace}, {"del", Qt::Key_Delete},
        {"ins", Qt::Key_Insert},     {"up", Qt::Key_Up},       {"enter", Qt::Key_Return},
        {"esc", Qt::Key_Escape},     {"tab", Qt::Key_Tab},     {"pgdown", Qt::Key_PageDown},
        {"f14", Qt::Key_F14},
    };
    static const QRegularExpression token(QStringLiteral("<((?:[csam]-)*)([a-z0-9]+)>(?:\\*(\\d+))?|."),
                                          QRegularExpression::UseUnicodePropertiesOption);
    QList<Press> presses;
    for (auto it = token.globalMatch(keys); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(2).isEmpty()) {
            presses.append({Qt::Key_unknown, Qt::NoModifier, match.captured()});
            continue;
        }
        Qt::KeyboardModifiers modifiers;
        const QString prefixes = match.captured(1);
        if (prefixes.contains(QLatin1String("c-")))
            modifiers |= Qt::ControlModifier;
        if (prefixes.contains(QLatin1String("s-")))
            modifiers |= Qt::ShiftModifier;
        if (prefixes.contains(QLatin1String("a-")))
            modifiers |= Qt::AltModifier;
        if (prefixes.contains(QLatin1String("m-")))
            modifiers |= Qt::MetaModifier;
        const QString name = match.captured(2);
        Qt::Key key = named.value(name, Qt::Key_unknown);
        QString text;
        if (key == Qt::Key_unknown && name.size() == 1) {
            // A letter with modifiers: the text the keyboard gives with them.
            key = static_cast<Qt::Key>(Qt::Key_A + (name.at(0).unicode() - 'a'));
            text = modifiers & Qt::ShiftModifier ? name.toUpper() : name;
            if (modifiers & Qt::ControlModifier)
                text = QString(QChar(name.at(0).unicode() - 'a' + 1));
        } else if (key == Qt::Key_Return) {
            text = QStringLiteral("\r");
        } else if (key == Qt::Key_Escape) {
            text = QStringLiteral("\x1b");
        } else if (key == Qt::Key_Tab) {
            text = QStringLiteral("\t");
        }
        const int times = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        for (int i = 0; i < times; ++i)
            presses.append({key, modifiers, text});
    }
    return presses;
}

QString Describe(const KeyEdit& edit) {
    return QStringLiteral("action %1 to %2 \"%3\"").arg(static_cast<int>(edit.action)).arg(edit.to).arg(edit.text);
}

// A clipboard and a primary selection of the test's own.
class TestClipboard final : public Clipboard {
public:
    QString text(QClipboard::Mode mode) const override { return mode == QClipboard::Selection ? primary : board; }
    void setText(const QString& text, QClipboard::Mode mode) override {
        (mode == QClipboard::Selection ? primary : board) = text;
    }
    QString board;
    QString primary;
};

// The editing state with `text`, the anchor and the caret where told.
struct Line {
    Line(const QString& text, int anchor, int cursor) {
        (void)editing.setText(text, 0);
        (void)editing.select(anchor, cursor);
    }
    // Presses the keys; says which was not the box's, if one was not.
    QString press(const QString& keys, const KeyBindings& bindings = kX11) {
        for (const Press& press : Keys(keys)) {
            const QKeyEvent key = press.event();
            const std::optional<LineChange> change = editing.press(key, bindings, clipboard);
            if (!change)
                return QStringLiteral("key %1 with %2 was not the box's").arg(key.key()).arg(key.modifiers().toInt());
            last = *change;
        }
        return {};
    }
    LineEditing editing;
    TestClipboard clipboard;
    LineChange last;
};

}  // namespace

class LineKeysTest : public QObject {
    Q_OBJECT

private slots:
    void keys_data();
    void keys();
    void sequences_data();
    void sequences();
    void deleteToEndOfLine_data();
    void deleteToEndOfLine();
    void theClipboard();
    void oneRecordPerOperation();
    void aCompositionFromItsStartToItsCommit();
    void whereTheTextsDirectionIsDecided();
};

void LineKeysTest::keys_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<int>("action");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("typed");

    const QString latin = QStringLiteral("abc def");
    const auto row = [](const char* name, const QString& text, int anchor, int cursor, const char* key, bool windows,
                        Action action, int to = 0, const QString& typed = {}) {
        QTest::newRow(name) << text << anchor << cursor << QString::fromUtf8(key) << windows
                            << static_cast<int>(action) << to << typed;
    };
    // Arrows: Right goes on in a text that reads left to right, back in one
    // that reads right to left.
    row("right", latin, 2, 2, "<right>", false, Action::MoveTo, 3);
    row("left", latin, 2, 2, "<left>", false, Action::MoveTo, 1);
    row("right in Hebrew", kHebrew, 2, 2, "<right>", false, Action::MoveTo, 1);
    row("left in Hebrew", kHebrew, 2, 2, "<left>", false, Action::MoveTo, 3);
    row("ctrl+right in Hebrew", kHebrew, 5, 5, "<c-right>", false, Action::MoveTo, 0);
    row("ctrl+left in Hebrew", kHebrew, 0, 0, "<c-left>", false, Action::MoveTo, 5);
    row("shift+right in Hebrew", kHebrew, 2, 2, "<s-right>", false, Action::SelectTo, 1);
    row("ctrl+right", latin, 0, 0, "<c-right>", false, Action::MoveTo, 4);
    row("ctrl+shift+left", latin, 7, 7, "<c-s-left>", false, Action::SelectTo, 4);
    row("shift+end", latin, 2, 2, "<s-end>", false, Action::SelectTo, 7);
    row("home", latin, 5, 5, "<home>", false, Action::MoveTo, 0);
    row("ctrl+e, X11 keys", latin, 2, 2, "<c-e>", false, Action::MoveTo, 7);
    // The box's own: Ctrl+Home and Ctrl+End with and without Shift move and
    // select as in the desktops' fields, where the toolkit's line edit does nothing.
    row("ctrl+home", latin, 5, 5, "<c-home>", false, Action::MoveTo, 0);
    row("ctrl+end, Windows keys", latin, 1, 1, "<c-end>", true, Action::MoveTo, 7);
    row("ctrl+shift+home", latin, 5, 5, "<c-s-home>", false, Action::SelectTo, 0);
    row("ctrl+shift+end", latin, 1, 1, "<c-s-end>", false, Action::SelectTo, 7);
    // A selection and an arrow: X11's keys put the caret at the selection's
    // edge, Windows' move it on from where it was.
    row("left on a selection, X11 keys", latin, 1, 4, "<left>", false, Action::MoveTo, 1);
    row("left on a selection, Windows keys", latin, 1, 4, "<left>", true, Action::MoveTo, 3);
    row("right on a selection, X11 keys", latin, 4, 1, "<right>", false, Action::MoveTo, 4);
    row("right on a selection, Windows keys", latin, 4, 1, "<right>", true, Action::MoveTo, 2);
    // Deleting: words from the caret, or whatever is selected.
    row("ctrl+backspace", latin, 7, 7, "<c-bs>", false, Action::DeleteWordTo, 4);
    row("ctrl+shift+backspace", latin, 7, 7, "<c-s-bs>", false, Action::DeleteWordTo, 4);
    row("ctrl+delete", latin, 0, 0, "<c-del>", false, Action::DeleteWordTo, 4);
    row("backspace", latin, 3, 3, "<bs>", false, Action::Backspace);
    row("shift+backspace", latin, 3, 3, "<s-bs>", false, Action::Backspace);
    row("delete", latin, 3, 3, "<del>", false, Action::Delete);
    row("ctrl+d, X11 keys", latin, 3, 3, "<c-d>", false, Action::Delete);
    row("ctrl+d, Windows keys", latin, 3, 3, "<c-d>", true, Action::None);
    row("ctrl+k, X11 keys", latin, 3, 3, "<c-k>", false, Action::CutToEnd);
    row("ctrl+k, Windows keys", latin, 3, 3, "<c-k>", true, Action::None);
    row("ctrl+u, X11 keys", latin, 3, 3, "<c-u>", false, Action::CutLine);
    row("ctrl+u, Windows keys", latin, 3, 3, "<c-u>", true, Action::None);
    // The clipboard and history keys.
    row("undo", latin, 0, 0, "<c-z>", false, Action::Undo);
    row("alt+backspace, Windows keys", latin, 0, 0, "<a-bs>", true, Action::Undo);
    row("alt+backspace, X11 keys", latin, 3, 3, "<a-bs>", false, Action::Backspace);
    row("redo", latin, 0, 0, "<c-s-z>", false, Action::Redo);
    row("ctrl+y, Windows keys", latin, 0, 0, "<c-y>", true, Action::Redo);
    row("cut", latin, 0, 0, "<c-x>", false, Action::Cut);
    row("shift+delete", latin, 0, 0, "<s-del>", false, Action::Cut);
    row("copy", latin, 0, 0, "<c-c>", false, Action::Copy);
    row("ctrl+insert", latin, 0, 0, "<c-ins>", false, Action::Copy);
    row("paste", latin, 0, 0, "<c-v>", false, Action::Paste);
    row("shift+insert", latin, 0, 0, "<s-ins>", false, Action::Paste);
    row("ctrl+shift+insert, X11 keys", latin, 0, 0, "<c-s-ins>", false, Action::PastePrimary);
    row("ctrl+shift+insert, Windows keys", latin, 0, 0, "<c-s-ins>", true, Action::None);
    row("select all", latin, 0, 0, "<c-a>", false, Action::SelectAll);
    // Typing; and keys that are not the box's.
    row("typing", latin, 3, 3, "x", false, Action::Type, 0, QStringLiteral("x"));
    row("a committed Chinese word", latin, 7, 7, "关键词", false, Action::Type, 0, QStringLiteral(u"关"));
    row("typing with shift", latin, 0, 0, "<s-x>", false, Action::Type, 0, QStringLiteral("X"));
    row("alt with a letter", latin, 0, 0, "<a-q>", false, Action::Type, 0, QStringLiteral("q"));
    row("super with a letter types nothing", latin, 0, 0, "<m-a>", false, Action::None);
    row("ctrl with a letter bound to nothing", latin, 0, 0, "<c-q>", false, Action::None);
    row("enter", latin, 0, 0, "<enter>", false, Action::None);
    row("escape", latin, 0, 0, "<esc>", false, Action::None);
    row("tab", latin, 0, 0, "<tab>", false, Action::None);
    row("ctrl+tab", latin, 0, 0, "<c-tab>", false, Action::None);
    row("ctrl+page down", latin, 0, 0, "<c-pgdown>", false, Action::None);
    row("up", latin, 0, 0, "<up>", false, Action::None);
}

void LineKeysTest::keys() {
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QString, key);
    QFETCH(bool, windows);
    QFETCH(int, action);
    QFETCH(int, to);
    QFETCH(QString, typed);
    const Line line(text, anchor, cursor);
    const QList<Press> presses = Keys(key);
    QVERIFY(!presses.isEmpty());
    const KeyEdit got = EditForKey(presses.first().event(), line.editing, windows ? kWindows : kX11);
    const KeyEdit want(static_cast<Action>(action), to, typed);
    QVERIFY2(got == want, qPrintable(QStringLiteral("got %1, want %2").arg(Describe(got), Describe(want))));
}

void LineKeysTest::sequences_data() {
    // After the keys, on X11's keys: the text, the anchor and the caret.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    const auto row = [](const char* name, const QString& start, const QString& keys, const QString& text,
                        int anchor, int cursor) { QTest::newRow(name) << start << keys << text << anchor << cursor; };
    row("typing", "", u"seo 关键词"_qs, u"seo 关键词"_qs, 7, 7);
    row("backspace and delete", "", "abcd<left><left><bs><del>", "ad", 1, 1);
    row("backspace takes a mark off its letter", "", u"ae\u0301<bs>"_qs, "ae", 2, 2);
    row("backspace takes a whole emoji", "", u"a😀<bs>"_qs, "a", 1, 1);
    row("delete takes a letter with its marks", u"e\u0301x"_qs, "<del>", "x", 0, 0);
    row("ctrl+backspace", "", "one two<c-bs>", "one ", 4, 4);
    row("ctrl+shift+backspace deletes the word before", "", "hello world<c-s-bs>", "hello ", 6, 6);
    row("ctrl+backspace at the start deletes nothing", "abc", "<c-bs>", "abc", 0, 0);
    row("ctrl+delete at the end deletes nothing", "abc", "<end><c-del>", "abc", 3, 3);
    // A selection is what the user means to delete with the word keys, as
    // in the desktops' fields and the toolkit's newer line edits.
    row("ctrl+backspace deletes the selection", "one two three", "<end><s-left>*5<c-bs>", "one two ", 8, 8);
    row("ctrl+shift+backspace too", "one two three", "<end><s-left>*5<c-s-bs>", "one two ", 8, 8);
    row("ctrl+delete too", "one two three", "<s-right>*2<c-del>", "e two three", 0, 0);
    row("ctrl+u cuts the whole line", "one two", "<right><c-u>", "", 0, 0);
    row("ctrl+k from the caret", "one two", "<right>*3<c-k>", "one", 3, 3);
    row("ctrl+k at the end drops the selection", "one two", "<right>*5<s-end><c-k>", "one two", 7, 7);
    // Undo steps as in the toolkit's line edit: deleting a selection and the
    // typing after it are one step, and undo brings the selection back.
    row("undo after a selection deleted and typing", "", "RP<s-home><del>bx<c-z>", "RP", 2, 0);
    row("undo after a cut and typing", "", "RP<s-home><c-x>bx<c-z>", "RP", 2, 0);
    row("undo after ctrl+k and typing", "", "abc<home><c-k>xy<c-z>", "abc", 0, 3);
    row("undo after ctrl+backspace and typing", "", "one two<c-bs>xy<c-z>", "one two", 7, 4);
    row("undo after typing over a selection", "one two three", "<c-right><s-right>*3X<c-z>", "one two three", 4, 7);
    row("a run of backspaces is one step", "", "abcdef<bs>*3<c-z>", "abcdef", 6, 6);
    row("a run of deletes too", "", "abcdef<home><del>*3<c-z>", "abcdef", 0, 0);
    row("typing after backspacing is a step of its own", "", "abc<bs>d<c-z>", "ab", 2, 2);
    row("a caret move ends a run of typing", "", "ab<left>c<c-z>", "ab", 1, 1);
    row("typing after an undo joins the run undone to", "", "abc<bs><c-z>d<c-z>", "", 0, 0);
    // Redo brings back the caret and selection the next run began with.
    row("undo and redo", "", "ab<bs>*2cd<left><del><c-z>*3<c-s-z>*2", "cd", 1, 1);
    row("redo brings back the selection deleted next", "", "RP<s-home><del>bx<c-z>*2<c-s-z>", "RP", 2, 0);
    row("undo at the start of the history", "", "ab<c-z>*3", "", 0, 0);
}

void LineKeysTest::sequences() {
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    Line line(start, 0, 0);
    const QString fault = line.press(keys);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(line.editing.text(), text);
    QCOMPARE(line.editing.anchor(), anchor);
    QCOMPARE(line.editing.cursor(), cursor);
}

void LineKeysTest::deleteToEndOfLine_data() {
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cut");
    QTest::newRow("from the caret") << 3 << 3 << "abc" << " def";
    QTest::newRow("from the caret, whatever is selected") << 0 << 2 << "ab" << "c def";
    QTest::newRow("a selection backwards") << 6 << 1 << "a" << "bc def";
    QTest::newRow("at the end it only drops the selection") << 3 << 7 << "abc def" << "kept";
}

void LineKeysTest::deleteToEndOfLine() {
    // Ctrl+K, where the desktop binds it, cuts the rest of the line from the
    // caret to the clipboard; undo brings it back selected, the caret at its end.
    QFETCH(int, anchor);
    QFETCH(int, cursor);
    QFETCH(QString, text);
    QFETCH(QString, cut);
    Line line(QStringLiteral("abc def"), anchor, cursor);
    line.clipboard.board = QStringLiteral("kept");
    const QString fault = line.press("<c-k>");
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(line.editing.text(), text);
    QCOMPARE(line.clipboard.board, cut);
    QVERIFY(!line.editing.hasSelection());
    QVERIFY(line.press("<c-z>").isEmpty());
    QCOMPARE(line.editing.text(), QStringLiteral("abc def"));
    if (text.size() < 7) {
        QCOMPARE(line.editing.selectedText(), cut);
        QCOMPARE(line.editing.cursor(), 7);
    }
}

void LineKeysTest::theClipboard() {
    Line line(QString(), 0, 0);
    line.clipboard.board = QStringLiteral("board");
    line.clipboard.primary = QStringLiteral("primary");
    // Ctrl+Shift+Insert pastes the primary selection, Shift+Insert the clipboard.
    QVERIFY(line.press("<c-s-ins> <s-ins>").isEmpty());
    QCOMPARE(line.editing.text(), QStringLiteral("primary board"));
    // The user's selecting keys offer what they select; typing does not.
    QVERIFY(line.press("<s-home>").isEmpty());
    QVERIFY(line.last.offersSelection);
    QVERIFY(line.press("x").isEmpty());
    QVERIFY(!line.last.offersSelection);
    // Undo brings back the selection, which is offered again.
    QVERIFY(line.press("<c-z>").isEmpty());
    QCOMPARE(line.editing.selectedText(), QStringLiteral("primary board"));
    QVERIFY(line.last.offersSelection);
    // Cutting puts the selection on the clipboard; Ctrl+U the whole line.
    QVERIFY(line.press("<end><s-left>*5<c-x>").isEmpty());
    QCOMPARE(line.clipboard.board, QStringLiteral("board"));
    QVERIFY(line.press("<home><right><c-u>").isEmpty());
    QCOMPARE(line.clipboard.board, QStringLiteral("primary "));
    QCOMPARE(line.editing.text(), QString());
    // An empty clipboard pasted over a selection leaves it, as in the
    // desktops' fields; the toolkit's line edit would delete it.
    line.clipboard.board.clear();
    QVERIFY(line.press("abc<s-left><c-v>").isEmpty());
    QCOMPARE(line.editing.text(), QStringLiteral("abc"));
    QCOMPARE(line.editing.selectedText(), QStringLiteral("c"));
}

void LineKeysTest::oneRecordPerOperation() {
    // Each operation says in one record what text it changed where, and the
    // caret and anchor before and after.
    Line line(QStringLiteral("one two three"), 0, 0);
    QVERIFY(line.press("<c-right><s-right>*3").isEmpty());
    QCOMPARE(line.last.cursorBefore, 6);
    QCOMPARE(line.last.cursorAfter, 7);
    QCOMPARE(line.last.anchorAfter, 4);
    QVERIFY(line.last.selectionChanged());
    QVERIFY(!line.last.text);

    QVERIFY(line.press("X").isEmpty());
    QVERIFY(line.last.text);
    QCOMPARE(line.last.text->position, 4);
    QCOMPARE(line.last.text->removed, QStringLiteral("two"));
    QCOMPARE(line.last.text->inserted, QStringLiteral("X"));
    QCOMPARE(line.last.anchorBefore, 4);
    QCOMPARE(line.last.cursorAfter, 5);
    QVERIFY(line.last.selectionChanged());

    // An undo that takes out what was typed and brings back what it
    // replaced is one change of one span.
    QVERIFY(line.press("<c-z>").isEmpty());
    QCOMPARE(line.last.text->position, 4);
    QCOMPARE(line.last.text->removed, QStringLiteral("X"));
    QCOMPARE(line.last.text->inserted, QStringLiteral("two"));
    QCOMPARE(line.last.anchorAfter, 4);
    QCOMPARE(line.last.cursorAfter, 7);

    // A program's text replaces all and says so.
    const LineChange set = line.editing.setText(QStringLiteral("new"), 0);
    QVERIFY(set.replaced);
    QCOMPARE(set.text->removed, QStringLiteral("one two three"));
    QCOMPARE(set.text->inserted, QStringLiteral("new"));
    QVERIFY(!line.editing.isUndoAvailable());
    // A caret that does not move changes nothing.
    const LineChange still = line.editing.moveCursor(0, false);
    QVERIFY(!still.text && !still.cursorMoved() && !still.selectionChanged() && !still.composition);
}

void LineKeysTest::aCompositionFromItsStartToItsCommit() {
    Line line(QStringLiteral("ab"), 0, 2);
    // The first composition replaces the selection and is not yet the text.
    QInputMethodEvent compose(QStringLiteral("ni"), {{QInputMethodEvent::Cursor, 1, 1, QVariant()}});
    LineChange change = line.editing.inputMethod(compose);
    QVERIFY(change.composition);
    QCOMPARE(change.text->removed, QStringLiteral("ab"));
    QCOMPARE(line.editing.text(), QString());
    QCOMPARE(line.editing.composition().text, QStringLiteral("ni"));
    QCOMPARE(line.editing.composition().cursor, 1);
    // The commit puts it in the text; the composition ends.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral(u"你"));
    change = line.editing.inputMethod(commit);
    QVERIFY(change.composition && !line.editing.composing());
    QCOMPARE(change.text->inserted, QStringLiteral(u"你"));
    QCOMPARE(line.editing.text(), QStringLiteral(u"你"));
    QCOMPARE(line.editing.cursor(), 1);
    // A composition the method leaves is kept where it was typed when the
    // caret moves, and the method is to forget it.
    change = line.editing.inputMethod(QInputMethodEvent(QStringLiteral("hao"), {}));
    change = line.editing.moveCursor(0, false);
    QVERIFY(change.compositionTakenOver);
    QCOMPARE(line.editing.text(), QStringLiteral(u"你hao"));
    QCOMPARE(line.editing.cursor(), 0);
    // What was composed over the selection and committed is undone as typing
    // over it is: in one step, which brings the selection back.
    change = line.editing.undo();
    QCOMPARE(line.editing.text(), QStringLiteral("ab"));
    QCOMPARE(line.editing.selectedText(), QStringLiteral("ab"));
    QVERIFY(!line.editing.isUndoAvailable());
}

void LineKeysTest::whereTheTextsDirectionIsDecided() {
    // By the first letter of a strong direction, found again only when an
    // edit reaches it.
    Line line(QStringLiteral("123 ") + kHebrew, 0, 0);
    QVERIFY(line.editing.isRightToLeft());
    QVERIFY(line.press("<end> abc").isEmpty());
    QVERIFY(line.editing.isRightToLeft());
    QVERIFY(line.press("<home>x").isEmpty());
    QVERIFY(!line.editing.isRightToLeft());
    QVERIFY(line.press("<bs>").isEmpty());
    QVERIFY(line.editing.isRightToLeft());
    QVERIFY(line.press("<c-a><bs>12").isEmpty());
    QVERIFY(!line.editing.isRightToLeft());
    QVERIFY(line.press(u"ש"_qs).isEmpty());
    QVERIFY(line.editing.isRightToLeft());
    // A high surrogate alone is a character of no direction, not the start
    // of a pair with the letter after it.
    const QString lone = QString(QChar(0xDBFF)) + kHebrew;
    QVERIFY(lone.isRightToLeft());
    Line alone(lone, 0, 0);
    QVERIFY(alone.editing.isRightToLeft());
}

// The application object has to exist before the tests run, because the key bindings are asked of
// the desktop's platform theme.
QTEST_MAIN(LineKeysTest)
#include "line_keys_test.moc"
