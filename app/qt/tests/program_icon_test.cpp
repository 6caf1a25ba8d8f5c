// The program's icon: the windows carry it in every size rendered for the
// window manager, each the drawing at that size, and name their desktop
// entry, whose installed icon is the same drawing.
#include <QtTest>

#include "app/qt/program.h"

class ProgramIconTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { app::UseProgramIcon(); }
    void everySizeIsThere();
    void eachSizeIsTheTileDrawnAtThatSize_data();
    void eachSizeIsTheTileDrawnAtThatSize();
    void theWindowsNameTheirDesktopEntry();
};

void ProgramIconTest::everySizeIsThere() {
    const QList<QSize> want{{16, 16}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    QCOMPARE(QApplication::windowIcon().availableSizes(), want);
}

void ProgramIconTest::eachSizeIsTheTileDrawnAtThatSize_data() {
    QTest::addColumn<int>("size");
    for (int size : {16, 24, 32, 48, 64})
        QTest::newRow(qPrintable(QStringLiteral("%1 px").arg(size))) << size;
}

void ProgramIconTest::eachSizeIsTheTileDrawnAtThatSize() {
    QFETCH(int, size);
    const QImage image = QApplication::windowIcon().pixmap(QSize(size, size), 1.0).toImage();
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    // A rounded tile with a margin: transparent at the corners, opaque within.
    for (QPoint corner : {QPoint(0, 0), QPoint(size - 1, 0), QPoint(0, size - 1), QPoint(size - 1, size - 1)})
        QCOMPARE(qAlpha(image.pixel(corner)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
    QCOMPARE(qAlpha(image.pixel(size / 8 + 1, size / 2)), 255);
}

void ProgramIconTest::theWindowsNameTheirDesktopEntry() {
    QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("qorvane-seo"));
}

QTEST_MAIN(ProgramIconTest)
#include "program_icon_test.moc"
