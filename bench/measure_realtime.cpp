// Flies real flights in the real window, with the window's own timer at its real pace, and prints
// how fast they play: ticks delivered per second, the flight's wall time against its simulated
// time (ticks × dt), and the CPU time the process used per second of flight.
//
// Usage: measure_realtime [default|in-sight|moon]... (each name flies one flight; default: all)
//        measure_realtime resize N    N resize steps to 1600×1000 and back, median CPU of a step
//        measure_realtime pointer S   the pointer moved over the drawing area 60 times a second
// After the flights it prints the threads and resident memory; with count_x_requests preloaded
// each flight also gives its ShmPutImage requests, and under callgrind each flight is dumped on
// its own (scripts/measure_against_bare.sh runs it so).
//   default   15 m/s at 30° on the Earth: 153 ticks, 1.53 s simulated
//   in-sight  10 m/s at 45° on the Moon: 866 ticks, every one of them drawn
//   moon      100 m/s at 45° on the Moon: about 87 s simulated, mostly beyond the window
// Run it on a real display (scripts/measure_realtime.sh starts an Xvfb for it).

#include "flight/flight_model.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/track_bar.h"
#include "platform/system/timer.h"
#include "platform/text/locale_settings.h"
#include "process_figures.h"
#include "window/form1.h"
#include "window/program_state.h"

#include <QApplication>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

struct FlightSetting {
    const char* name;
    int speed;
    int elevation;
    bool moon;
};

constexpr FlightSetting kFlights[] = {
    {"default", 15, 30, false},
    {"in-sight", 10, 45, true},
    {"moon", 100, 45, true},
};

using bench::CpuSeconds;

// Runs the event loop until `done` holds; checks it after every event batch.
void RunUntil(const std::function<bool()>& done)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    check.start(50);
    loop.exec();
}

// Flies one flight from a press of Start to its landing and prints its figures.
bool Fly(TForm1& form, const FlightSetting& setting)
{
    form.vbar->setPosition(setting.speed);
    form.abar->setPosition(setting.elevation);
    (setting.moon ? form.planet2 : form.planet1)->setChecked(true);

    using Clock = std::chrono::steady_clock;
    int ticks = 0;
    Clock::time_point landedAt;
    double cpuAtLanding = 0;
    const QMetaObject::Connection counting = QObject::connect(form.Timer1, &platform::Timer::fired, [&] {
        ++ticks;
        if (form.comstart->isEnabled()) {
            landedAt = Clock::now();
            cpuAtLanding = CpuSeconds();
            // The count ends with the landing tick, as stock_window's does: the repaint of the
            // controls switched on again comes after it.
            bench::StopCounting("flight");
        }
    });

    const long shmBefore = bench::ShmPutImages();
    const double cpuBefore = CpuSeconds();
    const Clock::time_point startedAt = Clock::now();
    bench::StartCounting();
    form.comstart->click();
    RunUntil([&form] { return form.comstart->isEnabled(); });
    const double cpu = cpuAtLanding - cpuBefore;
    // The last segment reaches the screen once the loop has run once more.
    bench::RunFor(100);
    QObject::disconnect(counting);

    const double wall = std::chrono::duration<double>(landedAt - startedAt).count();
    const double simulated = ticks * static_cast<double>(flight::kTick);
    std::printf("%-9s %6d ticks  simulated %7.2f s  wall %7.3f s  ratio %.3f  %6.1f ticks/s  "
                "cpu %5.1f ms per s  shm %ld\n",
                setting.name, ticks, simulated, wall, wall / simulated, ticks / wall, 1000 * cpu / wall,
                bench::ShmPutImages() - shmBefore);
    std::fflush(stdout);
    return ticks > 0;
}

}  // namespace

int main(int argc, char* argv[])
{
    int qtArgc = 1;
    QApplication application{qtArgc, argv};
    QApplication::setApplicationName(QStringLiteral("Balistrophe"));
    platform::ReadLocaleSettings();

    const char* other =
        argc > 2 && (std::strcmp(argv[1], "resize") == 0 || std::strcmp(argv[1], "pointer") == 0) ? argv[1]
                                                                                                  : nullptr;
    std::vector<const FlightSetting*> flights;
    for (int i = 1; other == nullptr && i < argc; ++i) {
        const FlightSetting* found = nullptr;
        for (const FlightSetting& setting : kFlights) {
            if (std::strcmp(argv[i], setting.name) == 0) {
                found = &setting;
            }
        }
        if (found == nullptr) {
            std::fprintf(stderr, "measure_realtime: unknown flight \"%s\" (default, in-sight, moon)\n",
                         argv[i]);
            return 2;
        }
        flights.push_back(found);
    }
    if (flights.empty() && other == nullptr) {
        for (const FlightSetting& setting : kFlights) {
            flights.push_back(&setting);
        }
    }

    const auto form = std::make_unique<TForm1>();
    form->show();
    while (form->windowHandle() == nullptr || !form->windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    std::printf("platform %s, timer requested %d ms, ticking every %d ms\n",
                qPrintable(QGuiApplication::platformName()), form->Timer1->interval(),
                form->Timer1->effectiveInterval());

    bench::RunFor(200);
    if (other != nullptr && std::strcmp(other, "resize") == 0) {
        bench::MeasureResize("program", std::atoi(argv[2]), [&](bool big) {
            form->setOuterSize(big ? QSize{1600, 1000} : QSize{790, 496});
        });
        return 0;
    }
    if (other != nullptr) {
        const QRect area{form->mapToGlobal(form->pic->bounds().topLeft()), QSize{700, 400}};
        bench::MeasurePointer("program", std::atof(argv[2]),
                              area & QRect{area.topLeft(), form->pic->bounds().size()});
        return 0;
    }
    for (const FlightSetting* setting : flights) {
        if (!Fly(*form, *setting)) {
            return 1;
        }
    }
    bench::PrintAfterFlight("program");
    return 0;
}
