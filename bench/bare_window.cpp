// The baseline of the benchmarks: a bare Qt Widgets window of the program's
// size and title, the floor for any Qt program.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral(u"QorvaneSEO关键词优化软件"));
    window.setFixedSize(720, 448);
    window.show();
    return application.exec();
}
