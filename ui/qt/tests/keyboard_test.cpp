// Keyboard and pointer behaviour of the window: the focus order, the keys
// the window handles, and the proxy list's hover tracking.
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include "ui/qt/edit_box.h"
#include "ui/qt/controls.h"
#include "ui/form.h"
#include "ui/qt/main_window.h"
#include "ui/testing/waits.h"

using namespace ui;

namespace {

// The control of the form that holds the focus (a combo box for its field).
QString FocusedControl() {
    // Climbs from the widget that really has the focus to the nearest ancestor with a name of its
    // own. Qt gives its internal children names that begin with "qt_", so those are passed over
    // like unnamed ones.
    QWidget* focus = QApplication::focusWidget();
    while (focus && (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))))
        focus = focus->parentWidget();
    // Empty when nothing has the focus or when no ancestor carries a usable name.
    return focus ? focus->objectName() : QString();
}

// How many pixels of the image have exactly this colour.
int PixelsOf(const QImage& image, const QColor& colour) {
    // RGB32 holds one QRgb per pixel with the alpha byte at 0xff, which is also what QColor::rgb()
    // returns, so the two can be compared as plain integers. Without the conversion the raw bytes
    // would depend on the format the image arrived in.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        // constScanLine reads the row in place; scanLine could detach and copy the image first.
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        count += static_cast<int>(std::count(line, line + rgb.width(), colour.rgb()));
    }
    return count;
}

// Lets a test pass the result of grab() directly. A test that counts two colours converts to
// QImage once and uses the other overload, so both counts come from the same picture.
int PixelsOf(const QPixmap& pixmap, const QColor& colour) {
    return PixelsOf(pixmap.toImage(), colour);
}

// The Tab cycle of the first page by control name. Index 0 has to be the control that gets the
// focus at startup, because the tests that walk the cycle count their steps from there.
QStringList PageOneOrder() {
    QStringList order;
    // The names are string views, which need not end in a null, so the length is passed along.
    for (std::u16string_view name : FocusOrder())
        order << QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    order.removeLast();  // 超级列表框1 lives on page 2
    return order;
}

}  // namespace

// Each private slot is a test, apart from init, cleanup and the ones ending in _data, which supply
// the rows for the test of the same name. Tests share nothing but window_, and that is built anew
// each time, so focus, page and typed text never leak from one test to the next.
class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init and cleanup around each test function, and for a data-driven test around
    // each row.
    void init();
    void cleanup();
    void firstFocusGoesToTheFirstKeywordBox();
    void tabWalksTheOrderAndWraps();
    void shiftTabWalksItBackwards();
    void pageSwitchMovesTheFocus();
    void pageKeysStepThroughThePages_data();
    void pageKeysStepThroughThePages();
    void tabKeepsTheOrderAfterAPageKey();
    void escapeClosesFromAnyControl_data();
    void escapeClosesFromAnyControl();
    void enterPressesNothing();
    void spacePressesTheFocusedButton();
    void arrowKeysDoNotMoveTheFocus_data();
    void arrowKeysDoNotMoveTheFocus();
    void editSelectionShowsOnlyWithTheFocus();
    void restingOnARowSelectsIt();
    void oneClickActivatesARow();
    void headerClickDoesNotSort();
    void listSelectionShowsInTheFirstCellWithTheFocus();

private:
    // Another top-level window of the program takes the focus, as a message
    // box or the user's switch to another window does.
    void ActivateAnotherWindow(QWidget& other) {
        // The caller owns the other window and must keep it alive for as long as the main window
        // is to stay inactive. A failed QVERIFY here records the failure and returns from this
        // helper only.
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other, ui::testing::kWaitMs));
        QVERIFY(!window_->isActiveWindow());
    }
    // Brings page 2 (index 1) to the front and gives its list that many rows, without creating
    // items. Call it before grabbing or focusing the list, which has to be on screen for either.
    ReportListView* ListWithRows(int rows) {
        qobject_cast<PageTabs*>(window_->Control(u"选择夹1"))->SetCurrentIndex(1);
        auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
        list->setRowCount(rows);
        return list;
    }

    // Owned by the test object: set in init, deleted in cleanup, null in between.
    MainWindow* window_ = nullptr;
};

void KeyboardTest::init() {
    window_ = new MainWindow;
    window_->show();
    window_->activateWindow();
    // Until a window of the program is active QApplication::focusWidget() is null, and the tests
    // send their keys to whatever it returns.
    QVERIFY(QTest::qWaitForWindowActive(window_, ui::testing::kWaitMs));
}

// Runs after a failed test too, so the next one still starts with no window left over.
void KeyboardTest::cleanup() {
    delete window_;
    window_ = nullptr;
}

// No key or click comes first: the focus has to be there as soon as init has shown and activated
// the window.
void KeyboardTest::firstFocusGoesToTheFirstKeywordBox() {
    QCOMPARE(FocusedControl(), QStringLiteral(u"编辑框1"));
}

void KeyboardTest::tabWalksTheOrderAndWraps() {
    const QStringList order = PageOneOrder();
    // Takes as many steps as there are controls, so the last one has to come round to the start.
    // With three controls the expected indexes are 1, 2 and 3 % 3 = 0.
    for (qsizetype step = 1; step <= order.size(); ++step) {
        // The target is looked up again at each step, since the previous key moved the focus.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusedControl(), order[step % order.size()]);
    }
}

void KeyboardTest::shiftTabWalksItBackwards() {
    const QStringList order = PageOneOrder();
    for (qsizetype step = 1; step <= order.size(); ++step) {
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the test sends it in
        // that form.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        // Counts down from the end: with three controls the steps expect indexes 2, 1 and 0.
        // Adding the size first keeps the index from going negative.
        QCOMPARE(FocusedControl(), order[(order.size() - step) % order.size()]);
    }
}

void KeyboardTest::pageSwitchMovesTheFocus() {
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    // tabRect() is in the tab bar's own coordinates, so the click goes to the bar and not to the
    // PageTabs around it. Index 1 is the second page.
    QTest::mouseClick(tabs->TabBar(), Qt::LeftButton, {}, tabs->TabBar()->tabRect(1).center());
    QCOMPARE(FocusedControl(), QStringLiteral(u"超级列表框1"));
    // On page 2 the cycle holds the list alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QStringLiteral(u"超级列表框1"));
    // Coming back puts the focus on the first control of the page again.
    QTest::mouseClick(tabs->TabBar(), Qt::LeftButton, {}, tabs->TabBar()->tabRect(0).center());
    QCOMPARE(FocusedControl(), QStringLiteral(u"编辑框1"));
}

// Page numbers count from 0, and the rows cover four pages, 0 to 3. Keys and modifiers travel as
// int, which is why each is cast here and turned back in the test.
void KeyboardTest::pageKeysStepThroughThePages_data() {
    QTest::addColumn<int>("page");        // the page on screen before the key
    QTest::addColumn<QString>("control");  // where the focus is then
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("expectedPage");
    // The three pages with an expected focus or none follow one rule: page 0 gives the first
    // keyword box, page 1 the list, and pages 2 and 3 have nothing to focus.
    QTest::addColumn<QString>("expectedFocus");  // empty: the tab strip
    const int ctrl = Qt::ControlModifier;
    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    const QString list = QStringLiteral(u"超级列表框1");
    const QString first = QStringLiteral(u"编辑框1");
    // One step forward from page 0 gives page 1. The rows up to the button repeat that step from
    // different kinds of control, as each could take the key for itself before the window sees it.
    QTest::newRow("Ctrl+Tab from a keyword box") << 0 << first << int(Qt::Key_Tab) << ctrl << 1 << list;
    QTest::newRow("Ctrl+PageDown from a count box") << 0 << QStringLiteral(u"编辑框27") << int(Qt::Key_PageDown) << ctrl << 1 << list;
    QTest::newRow("Ctrl+Tab from a pick list") << 0 << QStringLiteral(u"组合框2") << int(Qt::Key_Tab) << ctrl << 1 << list;
    QTest::newRow("Ctrl+Tab from an editable combo box") << 0 << QStringLiteral(u"组合框3") << int(Qt::Key_Tab) << ctrl << 1 << list;
    QTest::newRow("Ctrl+PageDown from a button") << 0 << QStringLiteral(u"按钮2") << int(Qt::Key_PageDown) << ctrl << 1 << list;
    QTest::newRow("Ctrl+Tab from the list") << 1 << list << int(Qt::Key_Tab) << ctrl << 2 << QString();
    QTest::newRow("Ctrl+PageDown from an empty page") << 2 << QString() << int(Qt::Key_PageDown) << ctrl << 3 << QString();
    // Forward from the last page, index 3, comes round to 0; the next row goes back from 0 to 3.
    QTest::newRow("Ctrl+Tab wraps to the first page") << 3 << QString() << int(Qt::Key_Tab) << ctrl << 0 << first;
    QTest::newRow("Ctrl+Shift+Tab wraps to the last page") << 0 << first << int(Qt::Key_Backtab) << ctrlShift << 3 << QString();
    QTest::newRow("Ctrl+PageUp wraps to the last page") << 0 << QStringLiteral(u"编辑框28") << int(Qt::Key_PageUp) << ctrl << 3 << QString();
    QTest::newRow("Ctrl+Shift+Tab from the list") << 1 << list << int(Qt::Key_Backtab) << ctrlShift << 0 << first;
    QTest::newRow("Ctrl+PageUp from an empty page") << 2 << QString() << int(Qt::Key_PageUp) << ctrl << 1 << list;
}

void KeyboardTest::pageKeysStepThroughThePages() {
    QFETCH(int, page);
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, expectedPage);
    QFETCH(QString, expectedFocus);
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    // Reaches the starting page by mouse, so the row depends on the key under test for one step
    // only.
    QTest::mouseClick(tabs->TabBar(), Qt::LeftButton, {}, tabs->TabBar()->tabRect(page).center());
    QCOMPARE(tabs->CurrentIndex(), page);
    if (!control.isEmpty()) {
        // findChild looks the widget up by its object name. The wait lets the focus settle before
        // the key is sent, since the key goes to the focused widget.
        window_->findChild<QWidget*>(control)->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE_WITH_TIMEOUT(FocusedControl(), control, ui::testing::kWaitMs);
    } else {
        QCOMPARE(QApplication::focusWidget(), tabs->TabBar());  // an empty page leaves it on the strip
    }

    // Sent to the focused widget and not to the window, so the control gets its chance to handle
    // the key first, as with a real key press.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(tabs->CurrentIndex(), expectedPage);
    // Exactly as a click on the tab: the page's controls on screen, the other
    // pages' gone, and the focus on the page.
    for (int other = 0; other < tabs->PageCount(); ++other)
        QCOMPARE(tabs->Page(other)->isVisible(), other == expectedPage);
    // The tab strip is recognised by pointer, because an empty expected name stands for it in the
    // table.
    if (expectedFocus.isEmpty())
        QCOMPARE(QApplication::focusWidget(), tabs->TabBar());
    else
        QCOMPARE(FocusedControl(), expectedFocus);
    // The key must turn the page and leave the window open.
    QVERIFY(window_->isVisible());
}

void KeyboardTest::tabKeepsTheOrderAfterAPageKey() {
    // Round the four pages and back: Tab and Shift+Tab walk the form's order
    // as before, and never stop on the tab strip.
    for (int step = 0; step < 4; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown, Qt::ControlModifier);
    // Four steps from page 0 pass through 1, 2 and 3 and end on 0, with the focus back at the
    // start of the order.
    QCOMPARE(FocusedControl(), QStringLiteral(u"编辑框1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QStringLiteral(u"编辑框2"));
    // From the second box the first Shift+Tab reaches the first box, and the second wraps to the
    // end of the page's order, 按钮2.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(FocusedControl(), QStringLiteral(u"按钮2"));
    // On an empty page Tab has nowhere to go: the strip keeps the focus.
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    // One page back from index 0 wraps to index 3, which is empty.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(tabs->CurrentIndex(), 3);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), tabs->TabBar());
    // A Tab that finds no control must not turn the page either.
    QCOMPARE(tabs->CurrentIndex(), 3);
}

void KeyboardTest::escapeClosesFromAnyControl_data() {
    QTest::addColumn<QString>("control");
    // newRow copies its tag, so the temporary UTF-8 string need only last for the statement.
    for (const char16_t* name : {u"编辑框1", u"编辑框27", u"组合框1", u"组合框3", u"编辑框28", u"按钮1", u"按钮2"})
        QTest::newRow(QString::fromUtf16(name).toUtf8()) << QString::fromUtf16(name);
}

void KeyboardTest::escapeClosesFromAnyControl() {
    QFETCH(QString, control);
    auto* widget = window_->findChild<QWidget*>(control);
    widget->setFocus();
    // Waits until there is a focused widget at all, so that the key has a target.
    QTRY_VERIFY_WITH_TIMEOUT(QApplication::focusWidget(), ui::testing::kWaitMs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Polls, as the window may close only after the key event has returned. The closed window must
    // still exist: it is read here, and cleanup deletes it.
    QTRY_VERIFY_WITH_TIMEOUT(!window_->isVisible(), ui::testing::kWaitMs);
}

void KeyboardTest::enterPressesNothing() {
    auto* start = window_->findChild<QPushButton*>(QStringLiteral(u"按钮1"));
    // Counts over the whole loop, because a default button would be pressed by Enter even while an
    // edit box has the focus.
    QSignalSpy clicks(start, &QPushButton::clicked);
    for (const char16_t* name : {u"编辑框1", u"按钮1", u"按钮2"}) {
        window_->findChild<QWidget*>(QString::fromUtf16(name))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Qt has separate codes for the main Return key and the keypad's Enter, so both are tried.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(FocusedControl(), QString::fromUtf16(name));
    }
    QCOMPARE(clicks.count(), 0);
    QVERIFY(window_->isVisible());
}

void KeyboardTest::spacePressesTheFocusedButton() {
    auto* start = window_->findChild<QPushButton*>(QStringLiteral(u"按钮2"));
    QSignalSpy clicks(start, &QPushButton::clicked);
    start->setFocus();
    // keyClick sends a press and a release. A push button emits clicked on the release, so the
    // pair must count as exactly one.
    QTest::keyClick(start, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
}

void KeyboardTest::arrowKeysDoNotMoveTheFocus_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    // Qt's buttons turn arrow keys into focus moves by default, so both buttons are tried with all
    // four directions, eight rows in all. The boxes get three rows more.
    for (const char16_t* name : {u"按钮1", u"按钮2"}) {
        const QString control = QString::fromUtf16(name);
        QTest::addRow("%s left", qPrintable(control)) << control << int(Qt::Key_Left);
        QTest::addRow("%s right", qPrintable(control)) << control << int(Qt::Key_Right);
        QTest::addRow("%s up", qPrintable(control)) << control << int(Qt::Key_Up);
        QTest::addRow("%s down", qPrintable(control)) << control << int(Qt::Key_Down);
    }
    QTest::newRow("keyword box right") << QStringLiteral(u"编辑框1") << int(Qt::Key_Right);
    QTest::newRow("keyword box down") << QStringLiteral(u"编辑框1") << int(Qt::Key_Down);
    QTest::newRow("page box left") << QStringLiteral(u"编辑框28") << int(Qt::Key_Left);
}

void KeyboardTest::arrowKeysDoNotMoveTheFocus() {
    QFETCH(QString, control);
    QFETCH(int, key);
    window_->findChild<QWidget*>(control)->setFocus();
    // Makes sure the control has the focus before the key; otherwise the last check could not tell
    // a move from a late start.
    QTRY_COMPARE_WITH_TIMEOUT(FocusedControl(), control, ui::testing::kWaitMs);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(FocusedControl(), control);
}

void KeyboardTest::editSelectionShowsOnlyWithTheFocus() {
    // The desktop's selection colours, whatever the box does with its own.
    const QPalette desktop = QApplication::palette();
    // Both colours are needed: Qt paints a selection in the Active one while the window is active
    // and normally in the Inactive one when it is not.
    const QColor highlight = desktop.color(QPalette::Active, QPalette::Highlight);
    const QColor inactiveHighlight = desktop.color(QPalette::Inactive, QPalette::Highlight);
    auto* box = window_->findChild<EditBox*>(QStringLiteral(u"编辑框1"));
    box->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), ui::testing::kWaitMs);
    QTest::keyClicks(box, QStringLiteral("selected"));
    box->selectAll();
    // Shows that grab() does pick up the highlight, without which the zero counts further down
    // would prove nothing.
    QVERIFY(PixelsOf(box->grab(), highlight) > 0);

    QWidget other;
    ActivateAnotherWindow(other);
    QVERIFY(box->hasSelectedText());  // kept for when the focus comes back
    // One picture serves both counts.
    const QImage unfocused = box->grab().toImage();
    QCOMPARE(PixelsOf(unfocused, highlight), 0);
    // The selection must disappear altogether, not just turn to the paler inactive colour.
    QCOMPARE(PixelsOf(unfocused, inactiveHighlight), 0);

    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_, ui::testing::kWaitMs));
    // The window hands the focus back to the box that had it, and the selection must be drawn
    // again without being made anew.
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), ui::testing::kWaitMs);
    QVERIFY(box->hasSelectedText());
    QVERIFY(PixelsOf(box->grab(), highlight) > 0);
}

void KeyboardTest::restingOnARowSelectsIt() {
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(3);
    for (int row = 0; row < 3; ++row)
        list->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    // visualRect() is in viewport coordinates, hence the mouse events go to the viewport. The
    // point lies in row 1, column 2, which has no item, so the whole row has to react and not just
    // the filled cell.
    const QPoint overRow1 = list->visualRect(list->model()->index(1, 2)).center();
    QTest::mouseMove(list->viewport(), overRow1);
    QTRY_COMPARE_WITH_TIMEOUT(list->HotRow(), 1, ui::testing::kWaitMs);
    QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // Waited for separately from HotRow(), so the selection may follow the pointer with a delay.
    QTRY_COMPARE_WITH_TIMEOUT(list->selectionModel()->selectedRows().size(), 1, ui::testing::kWaitMs);
    QCOMPARE(list->selectionModel()->selectedRows().front().row(), 1);

    const QPoint overRow2 = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseMove(list->viewport(), overRow2);
    // Waits for the row number and not for a count, because the count is already 1 from the row
    // before.
    QTRY_COMPARE_WITH_TIMEOUT(list->selectionModel()->selectedRows().front().row(), 2, ui::testing::kWaitMs);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);  // one row at most
}

void KeyboardTest::oneClickActivatesARow() {
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(2);
    list->setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
    // Attached before the click so that nothing is missed. Exactly one activation is wanted, so a
    // click reported twice fails as well.
    QSignalSpy activated(list, &QAbstractItemView::activated);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    QCOMPARE(activated.count(), 1);
}

void KeyboardTest::headerClickDoesNotSort() {
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(3);
    const QStringList ids = {"2", "10", "1"};
    for (int row = 0; row < 3; ++row)
        list->setItem(row, 0, new QTableWidgetItem(ids[row]));
    QHeaderView* header = list->horizontalHeader();
    // Ten pixels into the first section keeps the click away from its edge, where a header takes
    // the mouse for resizing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, header->height() / 2));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(list->item(row, 0)->text(), ids[row]);
}

void KeyboardTest::listSelectionShowsInTheFirstCellWithTheFocus() {
    ReportListView* list = ListWithRows(3);  // empty cells: only the background shows
    list->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), ui::testing::kWaitMs);
    list->selectRow(1);
    // Taken from the list's own palette, which may differ from the application's.
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactiveHighlight = list->palette().color(QPalette::Inactive, QPalette::Highlight);
    // Cuts one cell of row 1 out of a picture of the viewport. The two pixels taken off each side
    // keep grid lines and frames out of the count.
    auto cell = [&](const QImage& image, int column) {
        const QRect rect = list->visualRect(list->model()->index(1, column)).adjusted(2, 2, -2, -2);
        return image.copy(rect);
    };

    // Grabs the viewport and not the list, so that visualRect() coordinates fit the picture
    // without an offset for the header.
    const QImage focused = list->viewport()->grab().toImage();
    QVERIFY(PixelsOf(cell(focused, 0), highlight) > 0);
    // Starts at column 1, since only the first cell may show the selection while the list has the
    // focus.
    for (int column = 1; column < list->columnCount(); ++column) {
        QCOMPARE(PixelsOf(cell(focused, column), highlight), 0);
        QCOMPARE(PixelsOf(cell(focused, column), inactiveHighlight), 0);
    }

    QWidget other;
    ActivateAnotherWindow(other);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);  // kept, not shown
    const QImage unfocused = list->viewport()->grab().toImage();
    // Starts at column 0 this time: without the focus even the first cell must be plain.
    for (int column = 0; column < list->columnCount(); ++column) {
        QCOMPARE(PixelsOf(cell(unfocused, column), highlight), 0);
        QCOMPARE(PixelsOf(cell(unfocused, column), inactiveHighlight), 0);
    }
}

// Supplies main() with a QApplication. The moc output is included below it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
