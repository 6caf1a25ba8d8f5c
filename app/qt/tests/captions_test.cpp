// Every text of page 1 shows whole at the desktop's default font: each
// caption, label text, button text, combo box text and drop-down line is
// drawn in full and lies inside what its control may paint (its own
// rectangle and the clip its style sets), so that no character is cut.
//
// The offscreen platform gives the font and resolution that the program gets
// on a Debian desktop with openbox (the toolkit's "Sans Serif" at 9 points,
// 96 dots per inch, the Fusion style), and the program's Chinese faces are
// preferred as at start-up. Each control is painted onto a device that
// records the text it is asked to draw, with the clip of that moment.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTextItem>
#include <QtTest>

#include <map>

#include "app/qt/program.h"
#include "ui/form.h"
#include "ui/qt/controls.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/main_window.h"
#include "ui/window_rules.h"

namespace {

struct DrawnText {
    QString text;
    QRectF box;         // the advance of the text, in the device's pixels
    QRectF allowed;     // the clip at that moment, in the device's pixels
    qreal baseline = 0;
};

class TextRecorder : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice* device) override {
        area_ = QRectF(0, 0, device->width(), device->height());
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return User; }
    // Everything but text is left undrawn; the defaults call one another.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawRects(const QRect*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QTransform toDevice = painter()->combinedTransform();
        DrawnText drawn;
        drawn.text = item.text();
        drawn.box = toDevice.mapRect(QRectF(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent()));
        drawn.baseline = toDevice.map(at).y();
        drawn.allowed = painter()->hasClipping() ? toDevice.mapRect(painter()->clipBoundingRect()) & area_ : area_;
        texts.append(drawn);
    }

    QList<DrawnText> texts;

private:
    QRectF area_;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size) : size_(size) {}

    QPaintEngine* paintEngine() const override { return &engine_; }
    [[nodiscard]] const QList<DrawnText>& Texts() const { return engine_.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return size_.width();
        case PdmHeight: return size_.height();
        case PdmWidthMM: return size_.width() * 254 / 960;
        case PdmHeightMM: return size_.height() * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    mutable TextRecorder engine_;
};

// The lines a widget draws, each the runs on one baseline joined from left
// to right, and the runs that stray outside what the widget may paint.
struct Painted {
    QStringList lines;
    QString fromLeftToRight;  // every run, whatever its baseline
    QStringList cut;
};

Painted Paint(QWidget* widget) {
    RecordingDevice device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    std::map<int, std::map<qreal, QString>> lines;  // baseline, then left edge
    std::map<qreal, QString> runs;
    Painted painted;
    for (const DrawnText& drawn : device.Texts()) {
        lines[qRound(drawn.baseline)][drawn.box.left()] += drawn.text;
        runs[drawn.box.left()] += drawn.text;
        // Half a pixel of slack for subpixel positions.
        if (drawn.box.left() < drawn.allowed.left() - 0.5 || drawn.box.right() > drawn.allowed.right() + 0.5) {
            painted.cut << QStringLiteral("'%1' spans %2 to %3 of %4 to %5")
                               .arg(drawn.text)
                               .arg(drawn.box.left())
                               .arg(drawn.box.right())
                               .arg(drawn.allowed.left())
                               .arg(drawn.allowed.right());
        }
    }
    for (const auto& [baseline, line] : lines) {
        QString text;
        for (const auto& [left, run] : line)
            text += run;
        painted.lines << text;
    }
    for (const auto& [left, run] : runs)
        painted.fromLeftToRight += run;
    return painted;
}

QString Q(std::u16string_view text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void everyTextOfPageOneShowsWhole_data();
    void everyTextOfPageOneShowsWhole();
    void everyDropDownLineShowsWhole_data();
    void everyDropDownLineShowsWhole();
    void thePageTitlesShowWhole();

private:
    std::unique_ptr<ui::MainWindow> window_;
};

void CaptionsTest::initTestCase() {
    app::PreferSimplifiedChineseGlyphs();
    window_ = std::make_unique<ui::MainWindow>();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void CaptionsTest::everyTextOfPageOneShowsWhole_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    for (const ui::FormControl& control : ui::FormControls()) {
        if (ui::PageOf(control.name) != 0)
            continue;
        switch (control.kind) {
        case ui::Kind::TransLabel:
        case ui::Kind::Label:
        case ui::Kind::Button:
        case ui::Kind::EditBox:
        case ui::Kind::PickList:
        case ui::Kind::EditableCombo: {
            const QByteArray tag = (Q(control.name) + QStringLiteral(" \"") + Q(control.text) + QChar(u'"')).toUtf8();
            QTest::newRow(tag.constData()) << Q(control.name) << Q(control.text);
            break;
        }
        default: break;
        }
    }
}

void CaptionsTest::everyTextOfPageOneShowsWhole() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    auto* widget = qobject_cast<QWidget*>(window_->Control(name.toStdU16String()));
    QVERIFY(widget);
    QVERIFY(widget->isVisible());
    const Painted painted = Paint(widget);
    QCOMPARE(painted.lines, text.isEmpty() ? QStringList() : QStringList{text});
    QVERIFY2(painted.cut.isEmpty(), qPrintable(painted.cut.join(QStringLiteral("; "))));
}

void CaptionsTest::everyDropDownLineShowsWhole_data() {
    QTest::addColumn<QString>("name");
    for (const ui::FormControl& control : ui::FormControls()) {
        if (ui::PageOf(control.name) == 0 && !control.items.empty()
            && (control.kind == ui::Kind::PickList || control.kind == ui::Kind::EditableCombo))
            QTest::newRow(Q(control.name).toUtf8().constData()) << Q(control.name);
    }
}

void CaptionsTest::everyDropDownLineShowsWhole() {
    QFETCH(QString, name);
    auto* combo = qobject_cast<QComboBox*>(window_->Control(name.toStdU16String()));
    QVERIFY(combo);
    combo->showPopup();
    QTRY_VERIFY(combo->view()->isVisible());
    QStringList items;
    for (int i = 0; i < combo->count(); ++i) {
        if (!combo->itemText(i).isEmpty())
            items << combo->itemText(i);
    }
    const Painted painted = Paint(combo->view()->viewport());
    combo->hidePopup();
    QCOMPARE(painted.lines, items);
    QVERIFY2(painted.cut.isEmpty(), qPrintable(painted.cut.join(QStringLiteral("; "))));
}

void CaptionsTest::thePageTitlesShowWhole() {
    auto* tabs = window_->findChild<QTabBar*>();
    QVERIFY(tabs);
    const Painted painted = Paint(tabs);
    QStringList titles;
    for (int i = 0; i < tabs->count(); ++i)
        titles << tabs->tabText(i);
    QCOMPARE(painted.fromLeftToRight, titles.join(QString()));  // the page shown sits a pixel higher
    QVERIFY2(painted.cut.isEmpty(), qPrintable(painted.cut.join(QStringLiteral("; "))));
}

QTEST_MAIN(CaptionsTest)
#include "captions_test.moc"
