// The toolkit's own texts that the window can show are Simplified Chinese,
// under whatever locale the test runs in.
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include "app/qt/program.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"
#include "ui/testing/waits.h"

namespace {

// The items of the context menu that a right click on `widget` opens. Some
// widgets run their menu's own loop, others pop it up and return.
QStringList ContextMenuItems(QWidget* widget) {
    QStringList items;
    bool read = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, widget, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || read)
            return;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                items << action->text();
        }
        read = true;
        menu->close();
    });
    poll.start(5);
    const QPoint at = widget->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    if (!QTest::qWaitFor([&] { return read; }, ui::testing::kWaitMs))
        return {};
    return items;
}

bool HasLatinLetters(const QString& text) {
    QString shown = text;
    shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&|\\t.*$")));  // access keys and shortcuts
    return shown.contains(QRegularExpression(QStringLiteral("[A-Za-z]")));
}

}  // namespace

class ToolkitTextsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::SpeakSimplifiedChinese(); }
    void editBoxMenu_data();
    void editBoxMenu();
    void scrollBarMenu();
};

void ToolkitTextsTest::editBoxMenu_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("keyword box") << QStringLiteral(u"编辑框1");
    QTest::newRow("editable combo field") << QStringLiteral(u"组合框4");
}

void ToolkitTextsTest::editBoxMenu() {
    QFETCH(QString, control);
    ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, ui::testing::kWaitMs));
    auto* parent = window.findChild<QWidget*>(control);
    // A combo box's field is an edit box of the form's, like the boxes.
    QWidget* edit = parent->findChild<ui::EditBox*>() ? parent->findChild<ui::EditBox*>() : parent;
    const QStringList items = ContextMenuItems(edit);
    QCOMPARE(items.size(), 7);
    for (const QString& item : items)
        QVERIFY2(!HasLatinLetters(item), qPrintable(items.join(QLatin1Char('|'))));
    QVERIFY2(items.first().startsWith(QStringLiteral(u"撤消")), qPrintable(items.first()));
    QVERIFY2(items.last().startsWith(QStringLiteral(u"全选")), qPrintable(items.last()));
}

void ToolkitTextsTest::scrollBarMenu() {
    ui::MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, ui::testing::kWaitMs));
    auto* list = window.findChild<QTableWidget*>(QStringLiteral(u"超级列表框1"));
    list->setRowCount(100);  // enough rows to scroll
    QScrollBar* bar = list->verticalScrollBar();
    const QStringList items = ContextMenuItems(bar);
    QVERIFY(items.size() >= 7);
    for (const QString& item : items)
        QVERIFY2(!HasLatinLetters(item), qPrintable(items.join(QLatin1Char('|'))));
}

QTEST_MAIN(ToolkitTextsTest)
#include "toolkit_texts_test.moc"
