// The edit box on a real desktop, held to the toolkit's own line edit placed
// beside it: what a screen reader is told while the user works in it (the
// same events, in the same order, for the same keys), and the keys the
// desktop binds beyond the common ones (Ctrl+K). Runs on a real X server with
// the accessibility bus, where the toolkit sends these events and binds these
// keys at all.
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QClipboard>
#include <QLineEdit>
#include <QtTest>

#include <functional>

#include "ui/qt/accessibility.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"
#include "ui/testing/waits.h"

using namespace ui;

namespace {

QObject* g_watched = nullptr;
QStringList* g_heard = nullptr;
QObjectList* g_focused = nullptr;

// Writes down the events about the watched box that a screen reader acts on,
// and what gets the focus.
void Record(QAccessibleEvent* event) {
    if (g_focused && event->type() == QAccessible::Focus)
        *g_focused << event->object();
    if (!g_heard || event->object() != g_watched)
        return;
    switch (event->type()) {
    case QAccessible::Focus:
        *g_heard << QStringLiteral("focus");
        break;
    case QAccessible::TextCaretMoved:
        *g_heard << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        *g_heard << QStringLiteral("selection %1-%2").arg(selection->selectionStart()).arg(selection->selectionEnd());
        break;
    }
    case QAccessible::TextInserted: {
        auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        *g_heard << QStringLiteral("insert %1 '%2'").arg(inserted->changePosition()).arg(inserted->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        *g_heard << QStringLiteral("remove %1 '%2'").arg(removed->changePosition()).arg(removed->textRemoved());
        break;
    }
    case QAccessible::TextUpdated: {
        auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        *g_heard << QStringLiteral("update %1 '%2' to '%3'")
                        .arg(updated->changePosition())
                        .arg(updated->textRemoved(), updated->textInserted());
        break;
    }
    default:
        break;
    }
}

// A box under test, the form's or the toolkit's, and how the program sets
// its text and caret.
struct Box {
    QWidget* widget;
    std::function<void(const QString&)> setText;
    std::function<void(int)> setCaret;
};

// What the user does, the same on either box.
struct Steps {
    // The box's text before the steps, caret at its start.
    QString text;
    // true: the steps start with the focus on the control before the box.
    bool fromOutside = false;
    std::function<void(QWidget* box, QWidget* before, const std::function<void(const QString&)>& setText)> run;
};

Box FormBox(EditBox& box) {
    return {&box, [&box](const QString& text) { box.setText(text); }, [&box](int caret) { box.setCursorPosition(caret); }};
}

void Keys(QWidget* widget, std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
    for (const auto& [key, modifiers] : keys)
        QTest::keyClick(widget, key, modifiers);
}

// What was heard so far is not counted: what comes next is.
void Forget() {
    if (g_heard)
        g_heard->clear();
}

}  // namespace

Q_DECLARE_METATYPE(Steps)

class EditBoxDesktopTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void asTheLineEdit_data();
    void asTheLineEdit();
    void textSetByTheProgramIsToldAsTheLineEditTellsIt();
    void everyOperationIsToldOnce_data();
    void everyOperationIsToldOnce();
    void aTabLandingIsHeardAsAFocusFirst();
    void anEditableComboBoxIsOneControl();
    void deleteToTheEndOfTheLine_data();
    void deleteToTheEndOfTheLine();

private:
    // The events a screen reader hears while `steps` run on `box`.
    QStringList Heard(const Box& box, const Steps& steps);
};

void EditBoxDesktopTest::initTestCase() {
    // The toolkit speaks to assistive technology once it has found the bus.
    QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), ui::testing::kWaitMs);
    QAccessible::installUpdateHandler(Record);
    InstallAccessibility();  // the box's own interface, as the window has it
}

QStringList EditBoxDesktopTest::Heard(const Box& under, const Steps& steps) {
    QWidget* const box = under.widget;
    QWidget window;
    window.resize(400, 60);
    QLineEdit before(&window);
    before.setGeometry(4, 4, 100, 24);
    box->setParent(&window);
    box->setGeometry(120, 4, 200, 24);
    box->setAccessibleName(u"第1行 已点击"_qs);
    QWidget::setTabOrder(&before, box);
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window, ui::testing::kWaitMs))
        return {QStringLiteral("the window never became active")};
    under.setText(steps.text);
    under.setCaret(0);
    if (steps.fromOutside)
        before.setFocus(Qt::OtherFocusReason);
    else
        box->setFocus(Qt::OtherFocusReason);
    QWidget* const focus = steps.fromOutside ? static_cast<QWidget*>(&before) : box;
    if (!QTest::qWaitFor([focus] { return focus->hasFocus(); }, ui::testing::kWaitMs))
        return {QStringLiteral("the focus never came")};

    QStringList heard;
    g_watched = box;
    g_heard = &heard;
    steps.run(box, &before, under.setText);
    g_heard = nullptr;
    g_watched = nullptr;
    box->setParent(nullptr);
    return heard;
}

void EditBoxDesktopTest::asTheLineEdit_data() {
    QTest::addColumn<Steps>("steps");
    QTest::newRow("a Tab landing on a box that holds text")
        << Steps{QStringLiteral("0"), true, [](QWidget*, QWidget* before, auto&) { QTest::keyClick(before, Qt::Key_Tab); }};
    QTest::newRow("selecting by keys")
        << Steps{QStringLiteral("abcd"), false, [](QWidget* box, QWidget*, auto&) {
                     Keys(box, {{Qt::Key_Right, Qt::ShiftModifier},
                                {Qt::Key_Right, Qt::ShiftModifier},
                                {Qt::Key_End, Qt::ShiftModifier},
                                {Qt::Key_Left, Qt::ShiftModifier},
                                {Qt::Key_Home, Qt::ShiftModifier}});
                 }};
    QTest::newRow("a selection dropped by an arrow")
        << Steps{QStringLiteral("abcd"), false, [](QWidget* box, QWidget*, auto&) {
                     Keys(box, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, {}}});
                 }};
    QTest::newRow("caret moves without a selection")
        << Steps{QStringLiteral("abcd"), false, [](QWidget* box, QWidget*, auto&) {
                     Keys(box, {{Qt::Key_Right, {}}, {Qt::Key_End, {}}, {Qt::Key_Home, {}}});
                 }};
    QTest::newRow("typing, and backspace on a selection")
        << Steps{QStringLiteral("abcd"), false, [](QWidget* box, QWidget*, auto&) {
                     QTest::keyClicks(box, QStringLiteral("xy"));
                     Keys(box, {{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_Backspace, {}}});
                 }};
    QTest::newRow("select all")
        << Steps{QStringLiteral("abcd"), false, [](QWidget* box, QWidget*, auto&) { Keys(box, {{Qt::Key_A, Qt::ControlModifier}}); }};
}

void EditBoxDesktopTest::asTheLineEdit() {
    QFETCH(Steps, steps);
    EditBox box(QString(), nullptr);
    QLineEdit reference;
    const QStringList heard = Heard(FormBox(box), steps);
    const QStringList expected =
        Heard({&reference, [&reference](const QString& text) { reference.setText(text); },
               [&reference](int caret) { reference.setCursorPosition(caret); }},
              steps);
    QVERIFY2(!heard.isEmpty() || !expected.isEmpty(), "the steps told a screen reader nothing at all");
    QCOMPARE(heard.join(QStringLiteral("; ")), expected.join(QStringLiteral("; ")));
}

void EditBoxDesktopTest::textSetByTheProgramIsToldAsTheLineEditTellsIt() {
    // The line edit puts the caret at the end of a text the program sets;
    // the form's box keeps it at the start, as the system's own edit control
    // does. So the caret is not told, for it does not move; the text is told
    // as the line edit tells it.
    const Steps setting{QStringLiteral("0"), false, [](QWidget*, QWidget*, const std::function<void(const QString&)>& setText) {
                            setText(QStringLiteral("1"));
                            setText(QStringLiteral("12"));
                            setText(QString());
                        }};
    EditBox box(QString(), nullptr);
    QLineEdit reference;
    const QStringList heard = Heard(FormBox(box), setting);
    QStringList expected = Heard({&reference, [&reference](const QString& text) { reference.setText(text); },
                                  [&reference](int caret) { reference.setCursorPosition(caret); }},
                                 setting);
    expected.removeIf([](const QString& event) { return event.startsWith(QStringLiteral("caret")); });
    QCOMPARE(heard.join(QStringLiteral("; ")), expected.join(QStringLiteral("; ")));
    QCOMPARE(box.cursorPosition(), 0);
}

void EditBoxDesktopTest::everyOperationIsToldOnce_data() {
    // Whatever makes the change (a key, the input method, the pointer, the
    // clipboard, undo, the program, a screen reader), a screen reader hears
    // it once: what text changed where, then the selection, then the caret
    // when it moved without one.
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QStringList>("told");
    const auto row = [](const char* name, const char* text, auto run, QStringList told) {
        QTest::newRow(name) << Steps{QString::fromUtf8(text), false,
                                     [run](QWidget* box, QWidget*, auto&) { run(static_cast<EditBox*>(box)); }}
                            << told;
    };
    row("a caret key", "abc", [](EditBox* box) { Keys(box, {{Qt::Key_End, {}}}); }, {"caret 3"});
    row("a typed key", "ab", [](EditBox* box) { QTest::keyClicks(box, "x"); }, {"insert 0 'x'", "caret 1"});
    row("typing over a selection", "abc", [](EditBox* box) {
        Keys(box, {{Qt::Key_End, Qt::ShiftModifier}});
        Forget();
        QTest::keyClicks(box, "x");
    }, {"update 0 'abc' to 'x'", "selection -1--1", "caret 1"});
    row("a composition, then its commit", "ab", [](EditBox* box) {
        QInputMethodEvent compose(u"ni"_qs, {});
        QApplication::sendEvent(box, &compose);
        QInputMethodEvent commit;
        commit.setCommitString(u"你"_qs);
        QApplication::sendEvent(box, &commit);
    }, {"insert 0 '你'", "caret 1"});
    row("a click", "abcdef", [](EditBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, box->characterRect(3).topLeft() + QPoint(1, 2));
    }, {"caret 3"});
    row("a paste", "ab", [](EditBox* box) {
        QGuiApplication::clipboard()->setText(u"xy"_qs);
        Keys(box, {{Qt::Key_V, Qt::ControlModifier}});
    }, {"insert 0 'xy'", "caret 2"});
    row("an undo that brings a selection back", "", [](EditBox* box) {
        QTest::keyClicks(box, "RP");
        Keys(box, {{Qt::Key_Home, Qt::ShiftModifier}, {Qt::Key_Delete, {}}});
        QTest::keyClicks(box, "bx");
        Forget();
        Keys(box, {{Qt::Key_Z, Qt::ControlModifier}});
    }, {"update 0 'bx' to 'RP'", "selection 0-2"});
    row("the program's text", "old", [](EditBox* box) { box->setText(u"new"_qs); }, {"update 0 'old' to 'new'"});
    row("a screen reader's text", "old", [](EditBox* box) {
        QAccessible::queryAccessibleInterface(box)->editableTextInterface()->replaceText(0, 3, u"set"_qs);
    }, {"update 0 'old' to 'set'", "caret 3"});
}

void EditBoxDesktopTest::everyOperationIsToldOnce() {
    QFETCH(Steps, steps);
    QFETCH(QStringList, told);
    EditBox box(QString(), nullptr);
    QCOMPARE(Heard(FormBox(box), steps).join(QStringLiteral("; ")), told.join(QStringLiteral("; ")));
}

void EditBoxDesktopTest::aTabLandingIsHeardAsAFocusFirst() {
    // A screen reader follows the caret and takes a focus on what it already
    // follows as nothing new: the landing must come as a focus before any
    // caret move, or the box's name is never spoken.
    EditBox box(QString(), nullptr);
    const Steps tabIn{QStringLiteral("0"), true, [](QWidget*, QWidget* before, auto&) { QTest::keyClick(before, Qt::Key_Tab); }};
    const QStringList heard = Heard(FormBox(box), tabIn);
    QVERIFY2(heard.contains(QStringLiteral("focus")), qPrintable(heard.join(QStringLiteral(", "))));
    for (const QString& event : heard.mid(0, heard.indexOf(QStringLiteral("focus"))))
        QVERIFY2(!event.startsWith(QStringLiteral("caret")), qPrintable(heard.join(QStringLiteral(", "))));
}

void EditBoxDesktopTest::anEditableComboBoxIsOneControl() {
    // As with the toolkit's own editable combo box, the focus a screen
    // reader hears is the combo box's, named once, and the field in it takes
    // the keys.
    MainWindow window;
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window, ui::testing::kWaitMs));
    auto* before = window.findChild<QWidget*>(QStringLiteral(u"组合框2"));
    auto* combo = window.findChild<EditableComboBox*>(QStringLiteral(u"组合框4"));
    before->setFocus(Qt::OtherFocusReason);
    QTRY_VERIFY_WITH_TIMEOUT(before->hasFocus(), ui::testing::kWaitMs);

    QObjectList focused;
    g_focused = &focused;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    g_focused = nullptr;
    QCOMPARE(focused, QObjectList{combo});
    QVERIFY(combo->Field()->hasFocus());

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(combo);
    QCOMPARE(accessible->role(), QAccessible::ComboBox);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral(u"更换IP"));
    QVERIFY(accessible->state().editable);
    QVERIFY(!accessible->state().expandable);
    QVERIFY(accessible->state().focused);

    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    QCOMPARE(combo->Field()->text(), QStringLiteral("ab"));
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // the list's first item, into the field
    QCOMPARE(accessible->text(QAccessible::Value), QStringLiteral("xp"));
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral(u"更换IP"));  // named still after a pick
}

void EditBoxDesktopTest::deleteToTheEndOfTheLine_data() {
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("anchor");
    QTest::newRow("from the caret") << 4 << 4;
    QTest::newRow("with a selection before the caret") << 8 << 4;
    QTest::newRow("with a selection after the caret") << 4 << 8;
    QTest::newRow("at the end") << 13 << 13;
    QTest::newRow("at the end, with a selection") << 13 << 8;
}

void EditBoxDesktopTest::deleteToTheEndOfTheLine() {
    // Ctrl+K, where the desktop binds it: the same text left, the same on
    // the clipboard, and the same brought back by undo, selected the same way.
    QFETCH(int, caret);
    QFETCH(int, anchor);
    // Run where the toolkit's generic X11 bindings hold, which bind it.
    QVERIFY2(QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine).contains(QKeySequence(Qt::CTRL | Qt::Key_K)),
             "this desktop binds no key to deleting to the end of the line");
    const QString text = QStringLiteral("one two three");
    struct Seen {
        QString text;
        QString clipboard;
        QString undone;
        int cursor;
        QString selected;
    };
    const auto press = [&](QWidget* box, auto setUp, auto read) {
        QWidget window;
        box->setParent(&window);
        window.show();
        window.activateWindow();
        if (!QTest::qWaitForWindowActive(&window, ui::testing::kWaitMs))
            return Seen{QStringLiteral("the window never became active"), {}, {}, -1, {}};
        box->setFocus();
        setUp();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        QTest::keyClick(box, Qt::Key_K, Qt::ControlModifier);
        Seen seen = read();
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        const Seen undone = read();
        seen.undone = undone.text;
        seen.cursor = undone.cursor;
        seen.selected = undone.selected;
        box->setParent(nullptr);
        return seen;
    };
    EditBox box(QString(), nullptr);
    const Seen ours = press(
        &box, [&] { box.setText(text); box.setSelection(anchor, caret - anchor); },
        [&] { return Seen{box.text(), QGuiApplication::clipboard()->text(), {}, box.cursorPosition(), box.selectedText()}; });
    QLineEdit reference;
    const Seen theirs = press(
        &reference, [&] { reference.setText(text); reference.setSelection(anchor, caret - anchor); },
        [&] {
            return Seen{reference.text(), QGuiApplication::clipboard()->text(), {}, reference.cursorPosition(),
                        reference.selectedText()};
        });
    QCOMPARE(ours.text, theirs.text);
    QCOMPARE(ours.clipboard, theirs.clipboard);
    QCOMPARE(ours.undone, theirs.undone);
    QCOMPARE(ours.cursor, theirs.cursor);
    QCOMPARE(ours.selected, theirs.selected);
}

QTEST_MAIN(EditBoxDesktopTest)
#include "edit_box_desktop_test.moc"
