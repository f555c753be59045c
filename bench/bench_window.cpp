// The window's drawing costs: one tick of a flight, with the small rectangles it dirties painted,
// against one full repaint of the window, controls included.

#include "platform/controls/canvas.h"
#include "platform/controls/paint_box.h"
#include "platform/controls/panel.h"
#include "platform/controls/track_bar.h"
#include "platform/system/timer.h"
#include "platform/text/locale_settings.h"
#include "window/form1.h"
#include "window/program_state.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Counts the paint events a widget receives, to show that the timed work really painted.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }

    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
        }
        return false;
    }
};

// The main window at its design size, shown and exposed, with the program state zeroed.
std::unique_ptr<TForm1> ShownForm()
{
    Flight = {};
    Target = {};
    platform::ReadLocaleSettings();
    auto form = std::make_unique<TForm1>();
    form->show();
    while (form->windowHandle() == nullptr || !form->windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QCoreApplication::processEvents();
    return form;
}

// Starts a flight and takes the ticks over from the timer.
void Launch(TForm1& form)
{
    form.comstartClick();
    form.Timer1->setEnabled(false);
}

// Ticks a flight on the window, one tick per iteration, and paints what the tick dirtied
// before the next one; the flight starts again when it lands.
void TickFlight(benchmark::State& state, int speed, int elevation, bool moon)
{
    const std::unique_ptr<TForm1> form = ShownForm();
    form->vbar->setPosition(speed);
    form->abar->setPosition(elevation);
    form->planet2->setChecked(moon);
    Launch(*form);
    QCoreApplication::processEvents();
    const PaintCounter paints{form.get()};
    for (auto _ : state) {
        form->vol();
        QCoreApplication::processEvents();
        if (form->comstart->isEnabled()) {
            Launch(*form);
        }
    }
    state.counters["paints_per_tick"] = benchmark::Counter(paints.count, benchmark::Counter::kAvgIterations);
}

// A flight that stays in sight from launch to landing (10 m/s at 45° on the Moon, 866 ticks):
// nearly every tick paints its segment and both markers.
void BM_Tick(benchmark::State& state)
{
    TickFlight(state, 10, 45, true);
}
BENCHMARK(BM_Tick);

// The default flight (15 m/s at 30° on the Earth, 153 ticks), as scripts/measure_against_bare.sh
// flies it against a bare Qt program drawing the same line.
void BM_TickDefaultFlight(benchmark::State& state)
{
    TickFlight(state, 15, 30, false);
}
BENCHMARK(BM_TickDefaultFlight);

// 100 m/s at 45° (1443 ticks): most of the path and the markers lie beyond the window, so most
// ticks paint nothing.
void BM_TickOutOfSight(benchmark::State& state)
{
    TickFlight(state, 100, 45, false);
}
BENCHMARK(BM_TickOutOfSight);

// A tick far beyond the right edge of the window, as most ticks of a long Moon flight are: the
// projectile flies level at 70 m/s, 1 km out, and never lands. Such a segment is not drawn at
// all, so the tick costs the step and the markers' moves, with nothing to paint.
void BM_TickFarOffScreen(benchmark::State& state)
{
    const std::unique_ptr<TForm1> form = ShownForm();
    Launch(*form);
    Flight.g = 0;
    Flight.x = 1000;
    Flight.z = 10;
    Flight.vx = 70;
    Flight.vz = 0;
    const flight::ScreenPoint start = Flight.ToPixels(form->pic->height());
    form->pic->canvas().moveTo(start.column, start.row);
    QCoreApplication::processEvents();
    const PaintCounter paints{form.get()};
    for (auto _ : state) {
        form->vol();
    }
    QCoreApplication::processEvents();
    state.counters["paints_per_tick"] = benchmark::Counter(paints.count, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TickFarOffScreen);

// One full repaint of the window, as for a full expose: both containers render their pictures
// afresh and every widget paints. The panel is marked too, since repaint() skips an opaque child
// that is not dirty itself.
void BM_FullRepaint(benchmark::State& state)
{
    const std::unique_ptr<TForm1> form = ShownForm();
    const PaintCounter windowPaints{form.get()};
    const PaintCounter panelPaints{form->Panel1};
    const PaintCounter buttonPaints{form->comstart};
    for (auto _ : state) {
        form->invalidateRect(form->rect());
        form->Panel1->invalidateRect(form->Panel1->rect());
        form->repaint();
    }
    state.counters["paints_per_repaint"] =
        benchmark::Counter(windowPaints.count, benchmark::Counter::kAvgIterations);
    state.counters["panel_paints_per_repaint"] =
        benchmark::Counter(panelPaints.count, benchmark::Counter::kAvgIterations);
    state.counters["start_paints_per_repaint"] =
        benchmark::Counter(buttonPaints.count, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_FullRepaint);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Qt sees only the program's name; the benchmark's own options are left to the library.
    int qtArgc = 1;
    QApplication application{qtArgc, argv};
    QApplication::setApplicationName(QStringLiteral("Balistrophe"));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
