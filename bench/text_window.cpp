// A second baseline: the bare window with one label of Chinese text, the
// floor for any window that shows Chinese (fontconfig, the font database and
// a CJK face are loaded, text is painted).
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral(u"QorvaneSEO关键词优化软件"));
    window.setFixedSize(720, 448);
    auto* label = new QLabel(QStringLiteral(u"关键词优化软件"), &window);
    label->move(16, 16);
    window.show();
    return application.exec();
}
