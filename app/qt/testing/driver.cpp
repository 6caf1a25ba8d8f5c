// The contract suite's driver for the Qt front end: the window is built in
// this process and worked through its widgets, as a user's input would work it.
#include "ui/testing/driver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidgetItem>
#include <QThread>
#include <QtTest>

#include <memory>

#include "app/qt/program.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/form_timer.h"
#include "ui/qt/main_window.h"
#include "ui/qt/tests/message_boxes.h"
#include "ui/qt/tests/waits.h"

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
        window_.reset();
    }

    void Build(bool bindRoutines) override {
        window_ = std::make_unique<MainWindow>();
        if (bindRoutines)
            app::BindRoutines(*window_);
    }

    void Show() override {
        window_->CentreOnScreen();
        window_->show();
        (void)QTest::qWaitForWindowExposed(window_.get(), testing_support::kWaitMs);
    }

    void Close() override {
        window_->close();
        window_.reset();
    }

    void Type(ControlRef box, std::u16string_view text) override {
        auto* edit = qobject_cast<EditBox*>(window_->Control(box));
        edit->setText(ToQString(text));
    }

    bool Visible(ControlRef control) override {
        auto* widget = qobject_cast<QWidget*>(window_->Control(control));
        return widget && widget->isVisible();
    }

    std::u16string Shown(ControlRef control) override {
        QObject* object = window_->Control(control);
        if (auto* buffer = qobject_cast<BufferEdit*>(object))
            return FromQString(buffer->toPlainText());
        if (auto* edit = qobject_cast<EditBox*>(object))
            return FromQString(edit->text());
        if (auto* label = qobject_cast<QLabel*>(object))
            return FromQString(label->text());
        return {};
    }

    std::u16string Cell(ControlRef list, int row, int column) override {
        QTableWidgetItem* item = List(list)->item(row, column);
        return item ? FromQString(item->text()) : std::u16string();
    }

    int ColumnCount(ControlRef list) override { return List(list)->columnCount(); }

    bool CanUndo(ControlRef box) override {
        QObject* object = window_->Control(box);
        if (auto* buffer = qobject_cast<BufferEdit*>(object))
            return buffer->document()->isUndoAvailable();
        return qobject_cast<EditBox*>(object)->isUndoAvailable();
    }

    void Click(ControlRef button) override {
        QTest::mouseClick(qobject_cast<QPushButton*>(window_->Control(button)), Qt::LeftButton);
    }

    void SelectPage(int index) override {
        QTabBar* bar = qobject_cast<TabControl*>(window_->Control(u"选择夹1"))->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    int32_t TimerPeriod(ControlRef timer) override { return Timer(timer)->Period(); }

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
        std::vector<SeenMessageBox> seen;
        if (!answerer_)
            return seen;
        for (const testing_support::SeenMessageBox& box : answerer_->Seen()) {
            SeenMessageBox out;
            out.caption = FromQString(box.title);
            out.text = FromQString(box.text);
            out.buttonCount = box.buttonCount;
            out.buttonText = FromQString(box.buttonText);
            out.icon = !box.noIcon;
            // Application-modal: no other window of the program takes input.
            out.mainWindowTakesInput = !box.applicationModal;
            out.owned = box.hasOwner;
            seen.push_back(out);
        }
        return seen;
    }

private:
    ReportListView* List(ControlRef list) { return qobject_cast<ReportListView*>(window_->Control(list)); }
    FormTimer* Timer(ControlRef timer) { return qobject_cast<FormTimer*>(window_->Control(timer)); }

    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<testing_support::MessageBoxAnswerer> answerer_;
    QElapsedTimer clock_;
};

}  // namespace

std::unique_ptr<Driver> MakeDriver() {
    return std::make_unique<QtDriver>();
}

}  // namespace ui::testing
