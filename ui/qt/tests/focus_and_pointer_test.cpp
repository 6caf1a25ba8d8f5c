// What the focus and the pointer look like in the window, the toolkit's own:
// a selection shown only with the focus, and the proxy list's hover
// tracking, activation and header. The keys the window handles are the
// contract suite's (sim/tests/contract/keyboard_test.cpp), run against both
// programs.
#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

#include "ui/qt/edit_box.h"
#include "ui/qt/controls.h"
#include "ui/qt/main_window.h"
#include "ui/testing/waits.h"

using namespace ui;

namespace {

// How many pixels of the image have exactly this colour.
int PixelsOf(const QImage& image, const QColor& colour) {
    // In Format_RGB32 a pixel is one 32-bit value with its alpha byte at 0xff, so it can be
    // compared directly with the rgb() of an opaque colour. Whatever format the grab came in, the
    // comparison below stays the same.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // The match is exact: a pixel one step off in one channel, such as a blended glyph edge,
        // is not counted. The tests therefore ask for more than zero pixels or for none, not for a
        // certain number.
        count += static_cast<int>(std::count(line, line + rgb.width(), colour.rgb()));
    }
    return count;
}

// Widget grabs come as pixmaps, whose pixels can't be read in place, so they go through an image
// first.
int PixelsOf(const QPixmap& pixmap, const QColor& colour) {
    return PixelsOf(pixmap.toImage(), colour);
}

}  // namespace

class FocusAndPointerTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init() before each test and cleanup() after it, even after a failed one, so the
    // tests share no window state.
    void init();
    void cleanup();
    void editSelectionShowsOnlyWithTheFocus();
    void restingOnARowSelectsIt();
    void oneClickActivatesARow();
    void headerClickDoesNotSort();
    void listSelectionShowsInTheFirstCellWithTheFocus();

private:
    // Another top-level window of the program takes the focus, as a message
    // box or the user's switch to another window does.
    void ActivateAnotherWindow(QWidget& other) {
        // The widget must have no parent: as a child of the window it would not be a window that
        // can be activated.
        other.resize(100, 100);
        other.show();
        other.activateWindow();
        // Activation is answered by the window system later, so the focus can't be judged before
        // this wait has ended.
        QVERIFY(QTest::qWaitForWindowActive(&other, ui::testing::kWaitMs));
        QVERIFY(!window_->isActiveWindow());
    }
    ReportListView* ListWithRows(int rows) {
        // The list lies on page 1 while the window opens on page 0. Without the switch the list
        // would stay hidden and could take neither the focus nor the pointer.
        qobject_cast<PageTabs*>(window_->Control(u"选择夹1"))->SetCurrentIndex(1);
        auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
        list->setRowCount(rows);
        return list;
    }

    MainWindow* window_ = nullptr;
};

void FocusAndPointerTest::init() {
    window_ = new MainWindow;
    window_->show();
    window_->activateWindow();
    // A widget reports hasFocus() only while its window is the active one, so the focus checks in
    // the tests rest on this wait.
    QVERIFY(QTest::qWaitForWindowActive(window_, ui::testing::kWaitMs));
}

void FocusAndPointerTest::cleanup() {
    delete window_;
    window_ = nullptr;
}

void FocusAndPointerTest::editSelectionShowsOnlyWithTheFocus() {
    // The desktop's selection colours, whatever the box does with its own.
    const QPalette desktop = QApplication::palette();
    // Palettes hold a selection colour for the active window and another for inactive ones. Both
    // are read, because a selection painted in the second colour would still be a visible
    // selection.
    const QColor highlight = desktop.color(QPalette::Active, QPalette::Highlight);
    const QColor inactiveHighlight = desktop.color(QPalette::Inactive, QPalette::Highlight);
    auto* box = window_->findChild<EditBox*>(QStringLiteral(u"编辑框1"));
    box->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), ui::testing::kWaitMs);
    QTest::keyClicks(box, QStringLiteral("selected"));
    box->selectAll();
    // Shows that the highlight can be found at all; without it, the zero counts further down would
    // prove nothing.
    QVERIFY(PixelsOf(box->grab(), highlight) > 0);

    QWidget other;
    ActivateAnotherWindow(other);
    QVERIFY(box->hasSelectedText());  // kept for when the focus comes back
    // Both colours are counted in one grab, so the two checks speak of the same painting.
    const QImage unfocused = box->grab().toImage();
    QCOMPARE(PixelsOf(unfocused, highlight), 0);
    QCOMPARE(PixelsOf(unfocused, inactiveHighlight), 0);

    // No setFocus() here: the box has to regain the focus and show the old selection merely
    // because its window is active again.
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_, ui::testing::kWaitMs));
    QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), ui::testing::kWaitMs);
    QVERIFY(box->hasSelectedText());
    QVERIFY(PixelsOf(box->grab(), highlight) > 0);
}

void FocusAndPointerTest::restingOnARowSelectsIt() {
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(3);
    for (int row = 0; row < 3; ++row)
        list->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    // Column 2 has no item, only column 0 was filled. The hover must count for the whole row,
    // empty cells included.
    const QPoint overRow1 = list->visualRect(list->model()->index(1, 2)).center();
    // Coordinates from visualRect() are the viewport's, and the viewport is the widget that gets
    // the mouse events.
    QTest::mouseMove(list->viewport(), overRow1);
    QTRY_COMPARE_WITH_TIMEOUT(list->HotRow(), 1, ui::testing::kWaitMs);
    QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
    // The selection is waited for separately from the hot row, as it may follow the hover later.
    // Once the size is 1, front() below has a row to read.
    QTRY_COMPARE_WITH_TIMEOUT(list->selectionModel()->selectedRows().size(), 1, ui::testing::kWaitMs);
    QCOMPARE(list->selectionModel()->selectedRows().front().row(), 1);

    const QPoint overRow2 = list->visualRect(list->model()->index(2, 0)).center();
    // From row 1 to row 2 without a click: the selection has to move along, not grow to two rows.
    QTest::mouseMove(list->viewport(), overRow2);
    QTRY_COMPARE_WITH_TIMEOUT(list->selectionModel()->selectedRows().front().row(), 2, ui::testing::kWaitMs);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);  // one row at most
}

void FocusAndPointerTest::oneClickActivatesARow() {
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(2);
    list->setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
    // The spy must be connected before the click, or the signal would be missed.
    QSignalSpy activated(list, &QAbstractItemView::activated);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    // Exactly one: a single press and release is enough, and must not report the row twice.
    QCOMPARE(activated.count(), 1);
}

void FocusAndPointerTest::headerClickDoesNotSort() {
    auto* tabs = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(3);
    // Neither ascending order matches this one: as text it would be 1, 10, 2 and as numbers 1, 2,
    // 10.
    const QStringList ids = {"2", "10", "1"};
    for (int row = 0; row < 3; ++row)
        list->setItem(row, 0, new QTableWidgetItem(ids[row]));
    QHeaderView* header = list->horizontalHeader();
    // The point lies 10 pixels into column 0 and halfway down the header, in the coordinates of
    // the header's own viewport.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, header->height() / 2));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(list->item(row, 0)->text(), ids[row]);
}

void FocusAndPointerTest::listSelectionShowsInTheFirstCellWithTheFocus() {
    ReportListView* list = ListWithRows(3);  // empty cells: only the background shows
    list->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(list->hasFocus(), ui::testing::kWaitMs);
    list->selectRow(1);
    // Taken from the list's own palette, which may differ from the application's.
    const QColor highlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    const QColor inactiveHighlight = list->palette().color(QPalette::Inactive, QPalette::Highlight);
    // Cuts the cell of row 1 out of a viewport grab, 2 pixels in from each side, so that grid
    // lines and neighbouring cells stay out of the count. A cell of 100 by 30 gives a piece of 96
    // by 26.
    auto cell = [&](const QImage& image, int column) {
        const QRect rect = list->visualRect(list->model()->index(1, column)).adjusted(2, 2, -2, -2);
        return image.copy(rect);
    };

    const QImage focused = list->viewport()->grab().toImage();
    QVERIFY(PixelsOf(cell(focused, 0), highlight) > 0);
    // The whole row is selected, yet the columns after the first must show neither selection
    // colour.
    for (int column = 1; column < list->columnCount(); ++column) {
        QCOMPARE(PixelsOf(cell(focused, column), highlight), 0);
        QCOMPARE(PixelsOf(cell(focused, column), inactiveHighlight), 0);
    }

    QWidget other;
    ActivateAnotherWindow(other);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);  // kept, not shown
    const QImage unfocused = list->viewport()->grab().toImage();
    // Starts at column 0 this time: without the focus the first cell loses its highlight too.
    for (int column = 0; column < list->columnCount(); ++column) {
        QCOMPARE(PixelsOf(cell(unfocused, column), highlight), 0);
        QCOMPARE(PixelsOf(cell(unfocused, column), inactiveHighlight), 0);
    }
}

// Makes the main() that runs the private slots as tests. The class is declared in this source
// file, so its moc output has to be included here.
QTEST_MAIN(FocusAndPointerTest)
#include "focus_and_pointer_test.moc"
