// A megabyte in a title box and in the editable field of a combo box: how
// long a paste takes, how long from a key press to its paint, what the
// program costs while it idles with the box focused, and how long reading the
// box through the accessibility interface takes; then the heap in use before
// and after 1,000 message boxes. An empty box is measured first: its idle
// cost is the caret's blink.
//
// With --driven, after each text the program says "ready KIND WHERE X Y" on
// stdout (X, Y: the middle of the box on the screen) and keeps its event loop
// running until a line arrives on stdin, so that a screen reader's read over
// the accessibility bus can be timed from outside.
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/qt/program.h"
#include "ui/control_services.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"

namespace {

constexpr int kMegabyte = 1 << 20;

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void RunLoopFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Five key presses in `target`, each timed from the key to its paint.
std::vector<double> KeyToPaintMs(QWidget* target) {
    std::vector<double> keys;
    QElapsedTimer clock;
    for (int i = 0; i < 5; ++i) {
        RunLoopFor(50);
        clock.start();
        SendKey(target, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        target->repaint();
        keys.push_back(clock.nsecsElapsed() / 1e6);
    }
    return keys;
}

void WaitForDriver() {
    QEventLoop loop;
    QSocketNotifier notifier(0, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char line[64];
        static_cast<void>(std::fgets(line, sizeof line, stdin));  // any line, or the end, goes on
        loop.quit();
    });
    loop.exec();
}

// Where a megabyte goes: the title box of row 1, or the field of the combo
// box 更换方式： (组合框3).
enum class Where { TitleBox, ComboField };

void MeasureBox(const char* kind, Where where, const QString& text, bool driven) {
    ui::MainWindow window;
    window.show();
    window.activateWindow();
    ui::EditBox* box = where == Where::TitleBox
                           ? window.findChild<ui::EditBox*>(QStringLiteral(u"编辑框2"))
                           : window.findChild<ui::EditableComboBox*>(QStringLiteral(u"组合框3"))->Field();
    const char* place = where == Where::TitleBox ? "box" : "combo";
    box->setFocus();
    RunLoopFor(300);

    QApplication::clipboard()->setText(text);
    QElapsedTimer clock;
    clock.start();
    SendKey(box, Qt::Key_V, Qt::ControlModifier);
    box->repaint();
    const double pasteMs = clock.nsecsElapsed() / 1e6;
    const size_t bytes = ui::ProgramText(std::u16string_view(reinterpret_cast<const char16_t*>(box->text().utf16()),
                                                            static_cast<size_t>(box->text().size())))
                             .size();

    const std::vector<double> keys = KeyToPaintMs(box);

    if (driven && !text.isEmpty()) {
        const QPoint middle = box->mapToGlobal(box->rect().center());
        std::printf("ready %s %s %d %d\n", kind, place, middle.x(), middle.y());
        std::fflush(stdout);
        WaitForDriver();
    }

    const double cpuBefore = CpuSeconds();
    clock.restart();
    RunLoopFor(5000);
    const double idle = (CpuSeconds() - cpuBefore) / (clock.nsecsElapsed() / 1e9) * 100;

    std::printf("%-5s %-10s paste %7.1f ms (%zu bytes kept), key to paint %6.1f ms (median of 5, max %.1f), "
                "idle over 5 s %4.1f %% of a core\n",
                place, kind, pasteMs, bytes, Median(keys), *std::max_element(keys.begin(), keys.end()), idle);
    std::fflush(stdout);
}

// Half a million zero-width spaces and a word, in the title box and in a line
// edit of the toolkit's of the same size beside it: the time from a key at
// the end to its paint, for each.
void MeasureZeroWidth() {
    const QString text = QString(500000, QChar(0x200B)) + QStringLiteral("end");
    ui::MainWindow window;
    window.show();
    window.activateWindow();
    auto* box = window.findChild<ui::EditBox*>(QStringLiteral(u"编辑框2"));
    QLineEdit reference(box->parentWidget());
    reference.setGeometry(box->geometry().translated(0, 32));
    reference.show();
    RunLoopFor(300);
    const auto keyToPaint = [](QWidget* target) {
        target->setFocus();
        SendKey(target, Qt::Key_End, Qt::NoModifier);
        return Median(KeyToPaintMs(target));
    };
    box->setText(text);
    reference.setText(text);
    const double boxMs = keyToPaint(box);
    const double referenceMs = keyToPaint(&reference);
    std::printf("500,000 zero-width characters: key to paint %.1f ms in the box, %.1f ms in the toolkit's line edit "
                "(median of 5; ratio %.2f)\n",
                boxMs, referenceMs, boxMs / referenceMs);
    std::fflush(stdout);
}

size_t HeapInUse() {
    malloc_trim(0);
    return mallinfo2().uordblks;
}

void MeasureMessageBoxes() {
    ui::MainWindow window;
    window.show();
    RunLoopFor(300);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer.start(0);
    // The first boxes fill the toolkit's caches; a leak would grow on.
    const auto showThousand = [] {
        for (int i = 0; i < 1000; ++i)
            ui::ShowMessage("\xD2\xD1\xBF\xAA\xCA\xBC\xD3\xC5\xBB\xAF");  // 已开始优化
    };
    ui::ShowMessage("warm-up");
    const size_t one = HeapInUse();
    showThousand();
    const size_t thousand = HeapInUse();
    showThousand();
    const size_t twoThousand = HeapInUse();
    std::printf("message boxes: heap in use %.1f KiB after 1 box, %.1f KiB after 1,001, %.1f KiB after 2,001 "
                "(%+.3f KiB per box over the second thousand)\n",
                one / 1024.0, thousand / 1024.0, twoThousand / 1024.0,
                (static_cast<double>(twoThousand) - static_cast<double>(thousand)) / 1024.0 / 1000);
}

}  // namespace

int main(int argc, char** argv) {
    const bool driven = argc > 1 && std::strcmp(argv[1], "--driven") == 0;
    int toolkitArgc = 1;
    QApplication application(toolkitArgc, argv);
    app::SpeakSimplifiedChinese();
    app::PreferSimplifiedChineseGlyphs();

    QString chinese;
    const QString phrase = QStringLiteral(u"关键词优化软件全国代理北京网通上海电信");
    while (chinese.size() < kMegabyte / 2)
        chinese += phrase;
    chinese.truncate(kMegabyte / 2);  // a megabyte in GBK
    QString ascii;
    const QString words = QStringLiteral("keyword optimisation ");
    while (ascii.size() < kMegabyte)
        ascii += words;
    ascii.truncate(kMegabyte);
    // Private-use characters of plane 15, which no font covers: four bytes
    // each in GB18030, a quarter of a million of them.
    QString uncovered;
    for (int i = 0; i < kMegabyte / 4; ++i) {
        const char32_t code = 0xF0000 + static_cast<char32_t>(i % 0x1000);
        uncovered += QString::fromUcs4(&code, 1);
    }

    std::printf("1 MB in the focused title box 编辑框2 (box) and in the field of 组合框3 (combo):\n");
    for (const Where where : {Where::TitleBox, Where::ComboField}) {
        MeasureBox("empty", where, QString(), driven);
        MeasureBox("Chinese", where, chinese, driven);
        MeasureBox("ASCII", where, ascii, driven);
        MeasureBox("uncovered", where, uncovered, driven);
    }
    MeasureZeroWidth();
    MeasureMessageBoxes();
    return 0;
}
