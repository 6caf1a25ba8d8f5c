// The contract suite's driver for the Qt front end: the window is built in
// this process and worked through its widgets, as a user's input would work it.
#include "ui/testing/driver.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidgetItem>
#include <QThread>
#include <QtTest>

#include <memory>

#include "app/bindings.h"
#include "app/qt/program.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/form_timer.h"
#include "ui/qt/keys.h"
#include "ui/qt/main_window.h"
#include "ui/qt/tests/message_boxes.h"
#include "ui/testing/waits.h"

namespace ui::testing {

namespace {

QString ToQString(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
    return text.toStdU16String();
}

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "contract_qt";
    static char* argv[] = {name, nullptr};
    if (!qApp)
        new QApplication(argc, argv);  // lives as long as the test program
}

class QtDriver final : public Driver {
public:
    QtDriver() {
        EnsureApplication();
        clock_.start();
    }

    ~QtDriver() override {
        answerer_.reset();
        elsewhere_.reset();
        window_.reset();
    }

    void Build(bool bindRoutines) override {
        window_ = std::make_unique<MainWindow>();
        if (bindRoutines)
            app::BindRoutines(*window_);
    }

    void Start(std::function<void()> atCreated) override {
        window_ = std::make_unique<MainWindow>();
        app::StartUp({[this] { app::BindRoutines(*window_); },
                      [this, &atCreated] {
                          if (atCreated)
                              atCreated();
                          Show();
                      }});
    }

    void Show() override {
        window_->ShowCentred();
        (void)QTest::qWaitForWindowExposed(window_.get(), kWaitMs);
    }

    void Close() override {
        // The window stays after it has closed, as the program's does until
        // its loop has ended: a timer it left running would be seen ticking.
        window_->close();
    }

    void TypeKeys(ControlRef box, std::u16string_view keys) override {
        // One key press per character, a surrogate pair being one; the
        // toolkit's test keys know only ASCII.
        EditBox* edit = Edit(box);
        const QString text = ToQString(keys);
        for (qsizetype at = 0; at < text.size();) {
            const qsizetype length = text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
            const QString character = text.mid(at, length);
            at += length;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QCoreApplication::sendEvent(edit, &press);
            QCoreApplication::sendEvent(edit, &release);
        }
    }

    Selection SelectionOf(ControlRef box) override {
        EditBox* edit = Edit(box);
        if (!edit->hasSelectedText())
            return {edit->cursorPosition(), edit->cursorPosition()};
        return {edit->selectionStart(), edit->selectionEnd()};
    }

    void Select(ControlRef box, Selection selection) override {
        Edit(box)->setSelection(selection.start, selection.end - selection.start);
    }

    void Undo(ControlRef box) override { Edit(box)->undo(); }

    void Type(ControlRef box, std::u16string_view text) override { Edit(box)->setText(ToQString(text)); }

    bool Visible(ControlRef control) override {
        auto* widget = qobject_cast<QWidget*>(window_->Control(control));
        return widget && widget->isVisible();
    }

    std::u16string Shown(ControlRef control) override {
        QObject* object = window_->Control(control);
        if (auto* buffer = qobject_cast<MultiLineEditBox*>(object))
            return FromQString(buffer->toPlainText());
        if (auto* edit = qobject_cast<EditBox*>(object))
            return FromQString(edit->text());
        if (auto* label = qobject_cast<QLabel*>(object))
            return FromQString(label->text());
        if (auto* editable = qobject_cast<EditableComboBox*>(object))
            return FromQString(editable->Field()->text());
        if (auto* combo = qobject_cast<QComboBox*>(object))
            return FromQString(combo->currentText());
        return {};
    }

    std::u16string Cell(ControlRef list, int row, int column) override {
        QTableWidgetItem* item = List(list)->item(row, column);
        return item ? FromQString(item->text()) : std::u16string();
    }

    int ColumnCount(ControlRef list) override { return List(list)->columnCount(); }

    bool CanUndo(ControlRef box) override {
        QObject* object = window_->Control(box);
        if (auto* buffer = qobject_cast<MultiLineEditBox*>(object))
            return buffer->document()->isUndoAvailable();
        return qobject_cast<EditBox*>(object)->isUndoAvailable();
    }

    void Click(ControlRef button) override {
        QTest::mouseClick(qobject_cast<QPushButton*>(window_->Control(button)), Qt::LeftButton);
    }

    void SelectPage(int index) override {
        QTabBar* bar = qobject_cast<PageTabs*>(window_->Control(u"选择夹1"))->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    void Press(Keystroke keystroke) override {
        const ToolkitKey key = ToolkitKeyOf(keystroke.key, keystroke.shift);
        Qt::KeyboardModifiers modifiers = key.modifiers;
        if (keystroke.ctrl)
            modifiers |= Qt::ControlModifier;
        if (keystroke.shift)
            modifiers |= Qt::ShiftModifier;
        if (keystroke.alt)
            modifiers |= Qt::AltModifier;
        // To the window that has the keyboard, through the window system's
        // door for key events: the application's shortcuts are tried first,
        // then the window hands the key to an open pop-up or its focus
        // widget. Nothing has the keyboard: the key goes nowhere.
        QWindow* target = QGuiApplication::focusWindow();
        if (!target)
            return;
        QTest::keyClick(target, key.key, modifiers);
        QCoreApplication::processEvents();
    }

    bool DroppedDown(ControlRef combo) override {
        auto* box = qobject_cast<QComboBox*>(window_->Control(combo));
        return box && box->view()->isVisible();
    }

    void WatchClicks(ControlRef button, std::function<void()> onClick) override {
        // Connected after the bindings, so it runs after the routine.
        QObject::connect(qobject_cast<QPushButton*>(window_->Control(button)), &QPushButton::clicked, window_.get(),
                         [onClick = std::move(onClick)] { onClick(); });
    }

    bool WindowOpen() override { return window_ && window_->isVisible(); }

    std::u16string AccessibleName(ControlRef control) override {
        // A screen reader on AT-SPI calls a control by the labels that label
        // it (the labelled-by relation: a combo box's name is the item it
        // shows), and by its own name where nothing labels it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window_->Control(control));
        if (!accessible)
            return {};
        QStringList labels;
        for (const auto& [label, relation] : accessible->relations(QAccessible::Label))
            labels << label->text(QAccessible::Name);
        return FromQString(labels.isEmpty() ? accessible->text(QAccessible::Name) : labels.join(u' '));
    }

    void Focus(ControlRef control) override {
        qobject_cast<QWidget*>(window_->Control(control))->setFocus(Qt::MouseFocusReason);
    }

    std::u16string FocusedControl() override {
        const QWidget* focused = window_->FocusedControl();
        return focused ? FromQString(focused->objectName()) : std::u16string();
    }

    Rect WindowFrame() override {
        const QRect frame = window_->frameGeometry();
        return {frame.x(), frame.y(), frame.width(), frame.height()};
    }

    bool MoveWindowTo(int left, int top) override {
        window_->move(left, top);
        return QTest::qWaitFor([&] { return window_->frameGeometry().topLeft() == QPoint(left, top); }, kWaitMs);
    }

    bool Minimise() override {
        window_->showMinimized();
        if (!QTest::qWaitFor([&] { return window_->isMinimized(); }, kWaitMs))
            return false;
        // The desktop hands the keyboard to another window, as a window
        // manager does when the active window is minimised.
        if (!elsewhere_) {
            elsewhere_ = std::make_unique<QWidget>();
            elsewhere_->setWindowTitle(QStringLiteral("elsewhere"));
            elsewhere_->resize(120, 80);
        }
        elsewhere_->show();
        elsewhere_->activateWindow();
        return QTest::qWaitForWindowActive(elsewhere_.get(), kWaitMs);
    }

    bool Restore() override {
        window_->showNormal();
        if (!QTest::qWaitFor([&] { return !window_->isMinimized() && window_->isVisible(); }, kWaitMs))
            return false;
        // Restored from the task bar, the window is made the active one.
        window_->activateWindow();
        return QTest::qWaitForWindowActive(window_.get(), kWaitMs);
    }

    int32_t TimerPeriod(ControlRef timer) override { return Timer(timer)->Period(); }
    int64_t LastTickNs(ControlRef timer) override { return NowNs() - Timer(timer)->SinceLastTickNs(); }

    void WatchTicks(ControlRef timer, std::function<void()> onTick) override {
        // Connected after the bindings, so it runs after the routine.
        QObject::connect(Timer(timer), &FormTimer::Ticked, window_.get(), std::move(onTick));
    }

    bool RunUntil(const std::function<bool()>& done, int timeoutMs) override {
        return QTest::qWaitFor(done, timeoutMs);
    }

    void Run(int ms) override { QTest::qWait(ms); }

    int64_t NowNs() override { return clock_.nsecsElapsed(); }

    void Block(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }

    void AnswerMessageBoxes(int delayMs, std::function<void()> whileOpen, std::function<bool()> holdOpen) override {
        answerer_ = std::make_unique<testing_support::MessageBoxAnswerer>(
            [delayMs](const QString&) { return delayMs; },
            [whileOpen = std::move(whileOpen)](QMessageBox*) {
                if (whileOpen)
                    whileOpen();
            },
            std::move(holdOpen));
    }

    std::vector<SeenMessageBox> SeenMessageBoxes() override {
        if (!answerer_)
            return {};
        return {answerer_->Seen().begin(), answerer_->Seen().end()};
    }

private:
    EditBox* Edit(ControlRef box) { return qobject_cast<EditBox*>(window_->Control(box)); }
    ReportListView* List(ControlRef list) { return qobject_cast<ReportListView*>(window_->Control(list)); }
    FormTimer* Timer(ControlRef timer) { return qobject_cast<FormTimer*>(window_->Control(timer)); }

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QWidget> elsewhere_;  // another window, active while the main one is minimised
    std::unique_ptr<testing_support::MessageBoxAnswerer> answerer_;
    QElapsedTimer clock_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<QtDriver>();
}

}  // namespace ui::testing
