// The main window as its form describes it: every control, where it is and
// what it shows when the window opens. The pages on screen and the keys are
// the contract suite's, run against both programs.
#include <QAbstractItemView>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QtTest>

#include "ui/qt/edit_box.h"
#include "ui/qt/controls.h"
#include "ui/qt/form_timer.h"
#include "ui/form.h"
#include "ui/qt/main_window.h"
#include "ui/testing/waits.h"
#include "ui/testing/written_form.h"

using namespace ui;

namespace {

// A string view need not end in a null character, so its length is passed along. An empty view
// gives an empty string.
QString Q(std::u16string_view s) {
    return QString::fromUtf16(s.data(), static_cast<qsizetype>(s.size()));
}

// Order and repeats are kept, as the lists are compared or read by index.
QStringList Strings(std::initializer_list<std::u16string_view> list) {
    QStringList strings;
    for (std::u16string_view s : list)
        strings << Q(s);
    return strings;
}

// Each cast gives null for an object of another class, which turns into false. A subclass passes
// as well, so kinds whose classes derive from one another need an extra check.
bool HasKind(QObject* object, Kind kind) {
    switch (kind) {
    case Kind::Tab: return qobject_cast<PageTabs*>(object);
    case Kind::GroupBox: return qobject_cast<QGroupBox*>(object);
    // Both label kinds are accepted as a QLabel, so this check can't tell one from the other.
    case Kind::TransLabel:
    case Kind::Label: return qobject_cast<QLabel*>(object);
    case Kind::EditBox: return qobject_cast<EditBox*>(object);
    case Kind::MultiLineEdit: return qobject_cast<MultiLineEditBox*>(object);
    case Kind::Button: return qobject_cast<QPushButton*>(object);
    case Kind::PickList: {
        auto* combo = qobject_cast<QComboBox*>(object);
        // EditableComboBox is a QComboBox too and reports isEditable() as false, as comboBoxes()
        // checks. Only the last cast keeps it from passing as a pick list.
        return combo && !combo->isEditable() && !qobject_cast<EditableComboBox*>(object);
    }
    case Kind::EditableCombo: return qobject_cast<EditableComboBox*>(object);
    case Kind::ListView: return qobject_cast<ReportListView*>(object);
    case Kind::Timer: return qobject_cast<FormTimer*>(object);
    }
    // Reached only by a value outside the cases above. With no default case, a compiler can warn
    // when a new kind is left out of the switch.
    return false;
}

}  // namespace

class FormTest : public QObject {
    Q_OBJECT

private slots:
    // The tests here each build their own window and never show it; sizes, texts and settings can
    // be read without a screen.
    void everyControlExistsOnceWithItsKindParentAndPlace();
    void windowSettings();
    void keywordGridRowsFollowTheNumberingRule();
    void initialTexts();
    void comboBoxes();
    void proxyList();
    void timersStartStopped();
};

// Held to the form as written, apart from the table the window is built
// from: every control the form names is there once, of its kind, in its
// parent, at its place, with its text, shown or hidden as written; and the
// window's table holds no control the form does not name.
void FormTest::everyControlExistsOnceWithItsKindParentAndPlace() {
    MainWindow window;
    window.show();  // where each control shows is decided once the window shows
    QVERIFY(QTest::qWaitForWindowExposed(&window, ui::testing::kWaitMs));
    for (const testing::WrittenControl& control : testing::WrittenControls()) {
        const QString name = Q(control.name);
        const QList<QObject*> found = window.findChildren<QObject*>(name);
        QVERIFY2(found.size() == 1, qPrintable(name + QStringLiteral(" found %1 times").arg(found.size())));
        QObject* object = found.front();
        QCOMPARE(window.Control(control.name), object);
        QVERIFY2(HasKind(object, control.kind), qPrintable(name));

        const QString parentName = control.parent.empty() ? QStringLiteral("MainWindow") : Q(control.parent);
        QCOMPARE(object->parent()->objectName(), parentName);

        auto* widget = qobject_cast<QWidget*>(object);
        QCOMPARE(widget != nullptr, control.place.has_value());  // a timer has no place
        if (!widget)
            continue;
        const Rect& place = *control.place;
        QCOMPARE(widget->pos(), QPoint(place.left, place.top));
        QCOMPARE(widget->height(), place.height);
        if (control.kind == Kind::TransLabel)
            QVERIFY(widget->width() >= place.width);  // widened only to fit its caption
        else
            QCOMPARE(widget->width(), place.width);
        if (auto* label = qobject_cast<QLabel*>(widget))
            QCOMPARE(label->text(), Q(control.text));
        if (auto* button = qobject_cast<QPushButton*>(widget))
            QCOMPARE(button->text(), Q(control.text));
        if (auto* box = qobject_cast<EditBox*>(widget))
            QCOMPARE(box->text(), Q(control.text));
        // The page's controls show with the page: those of page 1 at start,
        // but the hidden ones never.
        const bool onFirstPage = testing::WrittenPageOf(control.name) == 1 || control.kind == Kind::Tab;
        QCOMPARE(widget->isVisible(), onFirstPage && !control.hidden);
        QCOMPARE(widget->isVisibleTo(widget->parentWidget()), !control.hidden);
    }
    for (const FormControl& control : FormControls()) {
        bool written = false;
        for (const testing::WrittenControl& other : testing::WrittenControls())
            written = written || other.name == control.name;
        QVERIFY2(written, qPrintable(Q(control.name) + " is not a control of the form"));
    }
    QCOMPARE(testing::WrittenControls().size(), size_t{78});
}

void FormTest::windowSettings() {
    MainWindow window;
    QCOMPARE(window.windowTitle(), QStringLiteral(u"QorvaneSEO关键词优化软件"));
    // Equal minimum and maximum sizes mean that the window can't be resized.
    QCOMPARE(window.minimumSize(), QSize(720, 448));
    QCOMPARE(window.maximumSize(), QSize(720, 448));
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags & Qt::WindowMinimizeButtonHint);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowSystemMenuHint);
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowStaysOnTopHint));
    // Building the window does not show it; that is left to whoever creates it.
    QVERIFY(!window.isVisible());

    auto* tabs = qobject_cast<PageTabs*>(window.Control(u"选择夹1"));
    // The tabs start at the corner and have the window's fixed size, so they fill it completely.
    QCOMPARE(tabs->geometry(), QRect(0, 0, 720, 448));
    QCOMPARE(tabs->PageCount(), 4);
    const QStringList titles = Strings({u"软件说明", u"全国代理IP", u"设置", u"留言"});
    for (int page = 0; page < 4; ++page)
        QCOMPARE(tabs->TabBar()->tabText(page), titles[page]);
    QCOMPARE(tabs->CurrentIndex(), 0);
    // Without a focus policy the tab bar can't take the keyboard focus, neither by a click nor by
    // Tab.
    QCOMPARE(tabs->TabBar()->focusPolicy(), Qt::NoFocus);
    // The last two pages are there with their titles but hold nothing. A control added to one of
    // them fails here.
    QVERIFY(tabs->Page(2)->children().isEmpty());
    QVERIFY(tabs->Page(3)->children().isEmpty());
}

void FormTest::keywordGridRowsFollowTheNumberingRule() {
    MainWindow window;
    for (int row = 1; row <= 9; ++row) {
        // Rows are 32 pixels apart: row 1 lies at 24, row 2 at 56 and row 9 at 280.
        const int top = 24 + 32 * (row - 1);
        // Numbers run from left to right, three to a row: row 1 has 1, 2, 3, row 2 has 4, 5, 6 and
        // row 9 ends with 27.
        const int first = 3 * row - 2;
        const struct {
            int number, left;
            const char16_t* box;
            const char16_t* label;
            QString caption;
        } columns[] = {
            {first, 40, u"编辑框", u"透明标签", QStringLiteral(u"词：")},
            {first + 1, 184, u"编辑框", u"透明标签", QStringLiteral(u"标题：")},
            {first + 2, 576, u"编辑框", u"透明标签", QStringLiteral(u"已点击：")},
        };
        for (const auto& column : columns) {
            // A box and its label share the number, so row 2 pairs 编辑框4 with 透明标签4 in its first
            // column.
            const QString boxName = QString::fromUtf16(column.box) + QString::number(column.number);
            const QString labelName = QString::fromUtf16(column.label) + QString::number(column.number);
            auto* box = window.findChild<EditBox*>(boxName);
            auto* label = window.findChild<QLabel*>(labelName);
            // Checked before use, so that a renamed control fails with its name and not with a
            // null pointer.
            QVERIFY2(box && label, qPrintable(boxName));
            QCOMPARE(box->geometry().topLeft(), QPoint(column.left, top));
            // Of the label's place only the height in the window is tied to the row; its left edge
            // is compared with the form in the first test.
            QCOMPARE(label->y(), top);
            QCOMPARE(label->text(), column.caption);
            QCOMPARE(box->parentWidget()->objectName(), QStringLiteral(u"分组框1"));
        }
    }
}

void FormTest::initialTexts() {
    MainWindow window;
    for (int number = 1; number <= 27; ++number) {
        auto* box = window.findChild<EditBox*>(QStringLiteral(u"编辑框") + QString::number(number));
        // Multiples of 3 are the boxes of the third column, 已点击, which start at "0"; box 1 and box
        // 2 start empty, box 3 does not.
        QCOMPARE(box->text(), number % 3 == 0 ? QStringLiteral("0") : QString());
        // The cursor stands before the text, also in the boxes that already hold "0".
        QCOMPARE(box->cursorPosition(), 0);
    }
    QCOMPARE(window.findChild<EditBox*>(QStringLiteral(u"编辑框28"))->text(), QString());
    QCOMPARE(window.findChild<QLabel*>(QStringLiteral(u"标签__1"))->text(), QStringLiteral(u"标签"));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral(u"按钮1"))->text(), QStringLiteral(u"开始/停止"));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral(u"按钮2"))->text(), QStringLiteral(u"暂停/继续"));
    QCOMPARE(window.findChild<QPushButton*>(QStringLiteral(u"按钮3"))->text(), QStringLiteral(u"按钮"));
    // Neither flag may be set, so that no button is marked as the one Enter would press in a
    // dialog.
    for (auto* button : window.findChildren<QPushButton*>()) {
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    }
    // Paired by index with the names below. 更换方式： stands there twice because two labels, 29 and
    // 30, have the same caption.
    const QStringList captions = Strings({u"电脑系统：", u"更换方式：", u"更换方式：", u"更换IP：", u"最多搜索到第", u"页"});
    const QStringList labels = Strings({u"透明标签28", u"透明标签29", u"透明标签30", u"透明标签31", u"透明标签32", u"透明标签33"});
    for (int i = 0; i < labels.size(); ++i)
        QCOMPARE(window.findChild<QLabel*>(labels[i])->text(), captions[i]);
    for (auto* label : window.findChildren<QLabel*>()) {
        // Plain text shows a caption letter for letter; with the toolkit's automatic format, text
        // that looks like markup would be rendered as such.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    }
    for (const FormControl& control : FormControls()) {
        // Timers are no widgets and can't be disabled, so the cast passes over them.
        if (auto* widget = qobject_cast<QWidget*>(window.Control(control.name)))
            QVERIFY2(widget->isEnabled(), qPrintable(widget->objectName()));
    }
}

void FormTest::comboBoxes() {
    MainWindow window;
    const struct {
        const char16_t* name;
        bool editable;
        QStringList items;
        int current;
        QString shown;
    } combos[] = {
        {u"组合框1", false, Strings({u"xp", u"win7", u"win8"}), 0, "xp"},
        {u"组合框2", false, Strings({u"一词一换", u"", u""}), 0, Q(u"一词一换")},
        {u"组合框4", true, Strings({u"xp", u"win7", u"win8"}), -1, ""},
        {u"组合框3", true, Strings({u"一词一换", u"", u""}), -1, ""},
    };
    for (const auto& expected : combos) {
        auto* combo = window.findChild<QComboBox*>(QString::fromUtf16(expected.name));
        QVERIFY(combo);
        auto* editable = qobject_cast<EditableComboBox*>(combo);
        QCOMPARE(editable != nullptr, expected.editable);
        QVERIFY(!combo->isEditable());  // an editable field of the toolkit's would be its line edit
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        QCOMPARE(items, expected.items);
        QCOMPARE(combo->currentIndex(), expected.current);
        QCOMPARE(editable ? editable->Field()->text() : combo->currentText(), expected.shown);
        QCOMPARE(combo->insertPolicy(), QComboBox::NoInsert);
        QVERIFY(combo->maxVisibleItems() >= combo->count());  // the drop-down shows every line, blank ones included
    }
    // Picking an entry shows it in the field; picking a blank one leaves the field empty.
    auto* modes = window.findChild<EditableComboBox*>(QStringLiteral(u"组合框3"));
    modes->setCurrentIndex(0);
    QCOMPARE(modes->Field()->text(), QStringLiteral(u"一词一换"));
    modes->setCurrentIndex(1);
    QCOMPARE(modes->Field()->text(), QString());
    QCOMPARE(modes->currentIndex(), 1);

    // Selecting an entry of the closed drop-down, as a screen reader does, picks it.
    auto* systems = window.findChild<QComboBox*>(QStringLiteral(u"组合框1"));
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(systems)->child(0);
    QVERIFY(list);
    qobject_cast<QAbstractItemView*>(list->object())
        ->selectionModel()
        ->select(systems->model()->index(2, 0), QItemSelectionModel::ClearAndSelect);
    QCOMPARE(systems->currentText(), QStringLiteral("win8"));
}

void FormTest::proxyList() {
    MainWindow window;
    auto* list = window.findChild<ReportListView*>(QStringLiteral(u"超级列表框1"));
    QCOMPARE(list->geometry(), QRect(14, 32, 688, 400));
    QCOMPARE(list->rowCount(), 0);
    const QStringList headers = Strings({u"id", u"线路名称", u"延时（ms）", u"在线率", u"Ll2TP"});
    // Together 650 pixels, which fit into the list's width of 688 without scrolling sideways.
    const int widths[] = {50, 150, 150, 150, 150};
    QCOMPARE(list->columnCount(), 5);
    for (int column = 0; column < 5; ++column) {
        QCOMPARE(list->horizontalHeaderItem(column)->text(), headers[column]);
        QCOMPARE(list->columnWidth(column), widths[column]);
    }
    QVERIFY(list->showGrid());
    // The header reacts to clicks although sorting is off, so a click there must leave the rows in
    // their order.
    QVERIFY(list->horizontalHeader()->sectionsClickable());
    QVERIFY(qobject_cast<ReportHeader*>(list->horizontalHeader()));
    QVERIFY(list->horizontalHeader()->sizeHint().height() >= list->fontMetrics().height());  // headers are not cut
    QVERIFY(!list->isSortingEnabled());
    QCOMPARE(list->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!list->verticalHeader()->isVisible() || !list->verticalHeader()->isVisibleTo(list));
    // Tab leaves the list for the next control instead of going from cell to cell.
    QVERIFY(!list->tabKeyNavigation());
}

void FormTest::timersStartStopped() {
    MainWindow window;
    // A period of 0 is how a stopped timer reports itself; neither may be running in a window just
    // built.
    for (const char16_t* name : {u"时钟1", u"时钟__1"})
        QCOMPARE(qobject_cast<FormTimer*>(window.Control(name))->Period(), 0);
}

// Gives this source a main() of its own, so the form's tests run as a program apart from the focus
// and pointer tests.
QTEST_MAIN(FormTest)
#include "form_test.moc"
