// The combo boxes' lists are made when first needed, not with the window,
// and are the same lists whichever need makes them.
#include <QAbstractItemView>
#include <QAccessible>
#include <QEnterEvent>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QtTest>

#include <functional>

#include "ui/qt/controls.h"
#include "ui/qt/main_window.h"
#include "ui/testing/waits.h"

using ui::DropDown;
using ui::EditableComboBox;

namespace {

// Counts the key presses that reach it, and lets them through.
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

QList<DropDown*> DropDowns(const QWidget& window) {
    return window.findChildren<DropDown*>();
}

bool HasList(const DropDown* combo) {
    return combo->findChild<QAbstractItemView*>() != nullptr;
}

}  // namespace

class DropDownTest : public QObject {
    Q_OBJECT

private slots:
    void noListAtStart();
    void listsMadeWhenAssistiveTechnologyComesOn();
    void listMadeWhenNeeded_data();
    void listMadeWhenNeeded();
};

void DropDownTest::noListAtStart() {
    ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, ui::testing::kWaitMs));
    const QList<DropDown*> combos = DropDowns(window);
    QCOMPARE(combos.size(), 4);
    for (DropDown* combo : combos) {
        QVERIFY2(!HasList(combo), qPrintable(combo->objectName()));
        QVERIFY(!combo->ListShown());
        QVERIFY(!HasList(combo));  // asking whether it is shown made none
    }
}

// A screen reader reads the lists when it meets the window: they are ready
// before its first question, as the toolkit's combo boxes have theirs.
void DropDownTest::listsMadeWhenAssistiveTechnologyComesOn() {
    ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, ui::testing::kWaitMs));
    for (DropDown* combo : DropDowns(window))
        QVERIFY(!HasList(combo));
    QAccessible::setActive(true);  // what the platform's bridge tells when a screen reader comes
    for (DropDown* combo : DropDowns(window))
        QVERIFY2(HasList(combo), qPrintable(combo->objectName()));
    QAccessible::setActive(false);
}

void DropDownTest::listMadeWhenNeeded_data() {
    QTest::addColumn<bool>("editable");
    QTest::addColumn<std::function<void(DropDown*)>>("need");
    const std::function<void(DropDown*)> pointerOver = [](DropDown* combo) {
        QEnterEvent enter(QPointF(4, 4), QPointF(4, 4), combo->mapToGlobal(QPointF(4, 4)));
        QCoreApplication::sendEvent(combo, &enter);
    };
    const std::function<void(DropDown*)> dropped = [](DropDown* combo) { combo->showPopup(); };
    // What a screen reader does: the combo box's first child is its list.
    const std::function<void(DropDown*)> asked = [](DropDown* combo) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(combo)->child(0);
        QVERIFY(list);
        QVERIFY(list->role() == QAccessible::List || list->role() == QAccessible::Table);
    };
    for (bool editable : {false, true}) {
        const char* kind = editable ? "editable" : "pick list";
        QTest::addRow("%s, pointer over it", kind) << editable << pointerOver;
        QTest::addRow("%s, dropped down", kind) << editable << dropped;
        QTest::addRow("%s, asked by assistive technology", kind) << editable << asked;
    }
}

void DropDownTest::listMadeWhenNeeded() {
    QFETCH(bool, editable);
    QFETCH(std::function<void(DropDown*)>, need);
    QWidget window;
    window.resize(200, 200);
    DropDown* combo = editable ? new EditableComboBox(&window) : new DropDown(&window);
    combo->setGeometry(10, 10, 80, 20);
    for (const char* item : {"xp", "win7", "win8"})
        combo->addItem(QString::fromLatin1(item));
    KeyCounter keys;
    combo->SetListFilter(&keys);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, ui::testing::kWaitMs));
    const int defaultLine = QStyledItemDelegate().sizeHint(QStyleOptionViewItem(), combo->model()->index(0, 0)).height();
    QCOMPARE(combo->LineHeight(), defaultLine + 1);
    QVERIFY(!HasList(combo));

    need(combo);
    // The list as made, looked at without asking the combo box for it.
    auto* list = combo->findChild<QAbstractItemView*>();
    QVERIFY(list);
    // Lines one pixel taller than the toolkit's.
    QCOMPARE(list->itemDelegate()->sizeHint(QStyleOptionViewItem(), combo->model()->index(0, 0)).height(),
             defaultLine + 1);
    // The filter sees the list's keys.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(keys.presses, 1);
    // Selecting in the closed list picks the item.
    combo->hidePopup();
    QTRY_VERIFY_WITH_TIMEOUT(!combo->ListShown(), ui::testing::kWaitMs);
    list->selectionModel()->select(combo->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(combo->currentIndex(), 2);
}

QTEST_MAIN(DropDownTest)
#include "drop_down_test.moc"
