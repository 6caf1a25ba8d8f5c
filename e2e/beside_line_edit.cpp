// The form's edit box beside a stock line edit of the toolkit's, the same
// size and font, in one window, for beside_line_edit_test.py to drive with
// real key presses and read through AT-SPI. Named "stock" and "box" on the
// accessibility bus.
//
// It takes one command a line on its standard input and answers on its
// standard output:
//   start WHICH TEXT CLIPBOARD PRIMARY   the box WHICH ("stock" or "box")
//       holds TEXT with the caret at its start, no selection and no history,
//       the clipboard and the primary selection hold theirs, and WHICH has
//       the focus in the active window; answers "ready". Each text is hex
//       of its UTF-8, "-" for none.
//   quit                                 ends the program.
// It says "released" each time a key other than a modifier, or a mouse
// button, is released in the box with the focus: what its press did has
// then been done.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>

#include "app/qt/program.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/edit_box.h"

namespace {

QString FromHex(const QByteArray& hex) {
    return hex == "-" ? QString() : QString::fromUtf8(QByteArray::fromHex(hex));
}

void Say(const char* line) {
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class Releases : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && watched->isWidgetType()
            && watched == QApplication::focusWidget())
            Say("released");
        if (event->type() == QEvent::KeyRelease && watched->isWidgetType()) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool modifier = key->key() == Qt::Key_Control || key->key() == Qt::Key_Shift
                                  || key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta
                                  || key->key() == Qt::Key_Super_L || key->key() == Qt::Key_Super_R
                                  || key->key() == Qt::Key_AltGr;
            // The window and the box both see a release the box leaves.
            if (!modifier && !key->isAutoRepeat() && watched == QApplication::focusWidget())
                Say("released");
        }
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    app::SpeakSimplifiedChinese();
    app::PreferSimplifiedChineseGlyphs();
    ui::InstallAccessibility();

    QWidget window;
    window.setWindowTitle(QStringLiteral("beside_line_edit"));
    window.resize(240, 120);
    // The size of the form's keyword boxes.
    auto* stock = new QLineEdit(&window);
    stock->setGeometry(20, 20, 104, 24);
    stock->setAccessibleName(QStringLiteral("stock"));
    auto* box = new ui::EditBox(QString(), &window);
    box->setGeometry(20, 64, 104, 24);
    box->setAccessibleName(QStringLiteral("box"));
    box->setFont(stock->font());
    window.show();

    Releases releases;
    application.installEventFilter(&releases);

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &window, [&] {
        char line[1 << 16];
        if (!std::fgets(line, sizeof line, stdin)) {
            QApplication::quit();
            return;
        }
        const QList<QByteArray> words = QByteArray(line).trimmed().split(' ');
        if (words.value(0) == "quit") {
            QApplication::quit();
        } else if (words.value(0) == "start" && words.size() == 5) {
            const QString text = FromHex(words[2]);
            QWidget* target = words[1] == "stock" ? static_cast<QWidget*>(stock) : box;
            window.setFocus();
            stock->setText(text);
            stock->setCursorPosition(0);
            box->setText(text);
            QApplication::clipboard()->setText(FromHex(words[3]), QClipboard::Clipboard);
            QApplication::clipboard()->setText(FromHex(words[4]), QClipboard::Selection);
            window.activateWindow();
            target->setFocus(Qt::OtherFocusReason);
            // Ready once the window is active and the box has the focus.
            auto* poll = new QTimer(&window);
            QObject::connect(poll, &QTimer::timeout, &window, [poll, target, &window] {
                if (!window.isActiveWindow() || QApplication::focusWidget() != target)
                    return;
                poll->deleteLater();
                Say("ready");
            });
            poll->start(10);
        } else {
            std::fprintf(stderr, "not a command: %s", line);
        }
    });
    return application.exec();
}
