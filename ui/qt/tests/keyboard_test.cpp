// Keyboard and pointer behaviour of the window: the focus order, the keys
// the window handles, and the proxy list's hover tracking.
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QtTest>

#include "ui/qt/controls.h"
#include "ui/form.h"
#include "ui/qt/main_window.h"

using namespace ui;

namespace {

// The control of the form that holds the focus (a combo box for its field).
QString FocusedControl() {
    QWidget* focus = QApplication::focusWidget();
    while (focus && (focus->objectName().isEmpty() || focus->objectName().startsWith(QLatin1String("qt_"))))
        focus = focus->parentWidget();
    return focus ? focus->objectName() : QString();
}

QStringList PageOneOrder() {
    QStringList order;
    for (std::u16string_view name : FocusOrder())
        order << QString::fromUtf16(name.data(), static_cast<qsizetype>(name.size()));
    order.removeLast();  // 超级列表框1 lives on page 2
    return order;
}

}  // namespace

class KeyboardTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstFocusGoesToTheFirstKeywordBox();
    void tabWalksTheOrderAndWraps();
    void shiftTabWalksItBackwards();
    void pageSwitchMovesTheFocus();
    void escapeClosesFromAnyControl_data();
    void escapeClosesFromAnyControl();
    void enterPressesNothing();
    void spacePressesTheFocusedButton();
    void restingOnARowSelectsIt();
    void oneClickActivatesARow();
    void headerClickDoesNotSort();

private:
    MainWindow* window_ = nullptr;
};

void KeyboardTest::init() {
    window_ = new MainWindow;
    window_->show();
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_));
}

void KeyboardTest::cleanup() {
    delete window_;
    window_ = nullptr;
}

void KeyboardTest::firstFocusGoesToTheFirstKeywordBox() {
    QCOMPARE(FocusedControl(), QStringLiteral(u"编辑框1"));
}

void KeyboardTest::tabWalksTheOrderAndWraps() {
    const QStringList order = PageOneOrder();
    for (qsizetype step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(FocusedControl(), order[step % order.size()]);
    }
}

void KeyboardTest::shiftTabWalksItBackwards() {
    const QStringList order = PageOneOrder();
    for (qsizetype step = 1; step <= order.size(); ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(FocusedControl(), order[(order.size() - step) % order.size()]);
    }
}

void KeyboardTest::pageSwitchMovesTheFocus() {
    auto* tabs = qobject_cast<TabControl*>(window_->Control(u"选择夹1"));
    QTest::mouseClick(tabs->TabBar(), Qt::LeftButton, {}, tabs->TabBar()->tabRect(1).center());
    QCOMPARE(FocusedControl(), QStringLiteral(u"超级列表框1"));
    // On page 2 the cycle holds the list alone.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(FocusedControl(), QStringLiteral(u"超级列表框1"));
    QTest::mouseClick(tabs->TabBar(), Qt::LeftButton, {}, tabs->TabBar()->tabRect(0).center());
    QCOMPARE(FocusedControl(), QStringLiteral(u"编辑框1"));
}

void KeyboardTest::escapeClosesFromAnyControl_data() {
    QTest::addColumn<QString>("control");
    for (const char16_t* name : {u"编辑框1", u"编辑框27", u"组合框1", u"组合框3", u"编辑框28", u"按钮1", u"按钮2"})
        QTest::newRow(QString::fromUtf16(name).toUtf8()) << QString::fromUtf16(name);
}

void KeyboardTest::escapeClosesFromAnyControl() {
    QFETCH(QString, control);
    auto* widget = window_->findChild<QWidget*>(control);
    widget->setFocus();
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!window_->isVisible());
}

void KeyboardTest::enterPressesNothing() {
    auto* start = window_->findChild<QPushButton*>(QStringLiteral(u"按钮1"));
    QSignalSpy clicks(start, &QPushButton::clicked);
    for (const char16_t* name : {u"编辑框1", u"按钮1", u"按钮2"}) {
        window_->findChild<QWidget*>(QString::fromUtf16(name))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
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
    QTest::keyClick(start, Qt::Key_Space);
    QCOMPARE(clicks.count(), 1);
}

void KeyboardTest::restingOnARowSelectsIt() {
    auto* tabs = qobject_cast<TabControl*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(3);
    for (int row = 0; row < 3; ++row)
        list->setItem(row, 0, new QTableWidgetItem(QString::number(row + 1)));
    const QPoint overRow1 = list->visualRect(list->model()->index(1, 2)).center();
    QTest::mouseMove(list->viewport(), overRow1);
    QTRY_COMPARE(list->HotRow(), 1);
    QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
    QTRY_COMPARE_WITH_TIMEOUT(list->selectionModel()->selectedRows().size(), 1, 2000);
    QCOMPARE(list->selectionModel()->selectedRows().front().row(), 1);

    const QPoint overRow2 = list->visualRect(list->model()->index(2, 0)).center();
    QTest::mouseMove(list->viewport(), overRow2);
    QTRY_COMPARE_WITH_TIMEOUT(list->selectionModel()->selectedRows().front().row(), 2, 2000);
    QCOMPARE(list->selectionModel()->selectedRows().size(), 1);  // one row at most
}

void KeyboardTest::oneClickActivatesARow() {
    auto* tabs = qobject_cast<TabControl*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(2);
    list->setItem(1, 1, new QTableWidgetItem(QStringLiteral("x")));
    QSignalSpy activated(list, &QAbstractItemView::activated);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(1, 1)).center());
    QCOMPARE(activated.count(), 1);
}

void KeyboardTest::headerClickDoesNotSort() {
    auto* tabs = qobject_cast<TabControl*>(window_->Control(u"选择夹1"));
    tabs->SetCurrentIndex(1);
    auto* list = qobject_cast<ReportListView*>(window_->Control(u"超级列表框1"));
    list->setRowCount(3);
    const QStringList ids = {"2", "10", "1"};
    for (int row = 0; row < 3; ++row)
        list->setItem(row, 0, new QTableWidgetItem(ids[row]));
    QHeaderView* header = list->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, header->height() / 2));
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 10, header->height() / 2));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(list->item(row, 0)->text(), ids[row]);
}

QTEST_MAIN(KeyboardTest)
#include "keyboard_test.moc"
