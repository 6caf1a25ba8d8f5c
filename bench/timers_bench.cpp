// The two runs' timing in the real window: window shown to list filled (the
// loading run: 101 ticks, at least 10 ms apart), the click timer's interval
// and drift over 20 one-second ticks, and one click tick with a megabyte in
// every box of the grid.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/qt/program.h"
#include "sim/routines.h"
#include "ui/control_services.h"
#include "ui/qt/edit_box.h"
#include "ui/qt/controls.h"
#include "ui/qt/form_timer.h"
#include "ui/qt/main_window.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    std::vector<double> loading;
    for (int run = 0; run < runs; ++run) {
        ui::MainWindow window;
        app::BindRoutines(window);
        auto* loadTimer = qobject_cast<ui::FormTimer*>(window.Control(u"时钟__1"));
        QEventLoop filled;
        QElapsedTimer clock;
        QObject::connect(loadTimer, &ui::FormTimer::Ticked, &window, [&] {
            if (loadTimer->Period() == 0)
                filled.quit();
        }, Qt::QueuedConnection);
        sim::OnWindowCreated();
        window.show();
        clock.start();
        filled.exec();
        loading.push_back(clock.nsecsElapsed() / 1e6);
        if (ui::RowCount(u"超级列表框1") != 100)
            return 1;
    }
    std::sort(loading.begin(), loading.end());
    std::printf("loading run: window shown to list filled, median %.1f ms (min %.1f, max %.1f) over %d runs; floor 1010 ms\n",
                loading[loading.size() / 2], loading.front(), loading.back(), runs);

    ui::MainWindow window;
    app::BindRoutines(window);
    window.show();
    auto* clickTimer = qobject_cast<ui::FormTimer*>(window.Control(u"时钟1"));
    constexpr int kTicks = 20;
    std::vector<qint64> stamps;
    QElapsedTimer clock;
    QEventLoop done;
    QObject::connect(clickTimer, &ui::FormTimer::Ticked, &window, [&] {
        stamps.push_back(clock.nsecsElapsed());
        if (static_cast<int>(stamps.size()) == kTicks)
            done.quit();
    });
    clock.start();
    ui::SetTimerPeriod(u"时钟1", 1000);
    done.exec();
    double shortest = 1e18, longest = 0;
    for (size_t i = 1; i < stamps.size(); ++i) {
        const double interval = (stamps[i] - stamps[i - 1]) / 1e6;
        shortest = std::min(shortest, interval);
        longest = std::max(longest, interval);
    }
    const double drift = stamps.back() / 1e6 - kTicks * 1000.0;
    std::printf("click timer: %d ticks, intervals %.2f to %.2f ms, drift after %d s %.2f ms (target at most 5 ms)\n", kTicks,
                shortest, longest, kTicks, drift);
    ui::SetTimerPeriod(u"时钟1", 0);

    // A megabyte in each of the 27 boxes: the counts read as 9…9 (an
    // overflow to infinity) or as a number followed by a megabyte of text.
    constexpr int kMegabyte = 1 << 20;
    const QString digits(kMegabyte, u'9');
    const QString words(kMegabyte / 2, QChar(u'词'));
    for (int number = 1; number <= 27; ++number) {
        auto* box = window.findChild<ui::EditBox*>(QStringLiteral(u"编辑框") + QString::number(number));
        box->setText(number % 3 == 0 ? (number == 3 ? QStringLiteral("7") + words : digits) : words);
    }
    QApplication::processEvents();
    QElapsedTimer tickClock;
    tickClock.start();
    sim::OnClickTick();
    std::printf("one click tick with a megabyte in each of the 27 boxes: %.1f ms\n", tickClock.nsecsElapsed() / 1e6);
    return 0;
}
