// The floor a Qt Widgets program pays for drawing a flight: a 790×496 window backed by an
// image, whose 10 ms precise timer draws one line segment a tick into the image and updates the
// segment's rectangle, for as many ticks as the default flight (153). Prints the same figures
// as measure_realtime: CPU per second of flight, ShmPutImage requests per flight (with
// count_x_requests preloaded), threads and resident memory afterwards; under callgrind each
// flight is dumped on its own.
//
// Usage: bare_line [flights] (default 5)

#include "process_figures.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace {

constexpr int kTicks = 153;

class LineWidget : public QWidget {
public:
    LineWidget()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(790, 496);
        image_ = QImage{size(), QImage::Format_RGB32};
        image_.fill(Qt::white);
    }

    // The projectile's pixel after `tick` ticks: 15 m/s at 30°, 10 pixels a metre.
    static QPoint At(int tick)
    {
        const double t = tick * 0.01;
        return {static_cast<int>(10 * 15 * std::cos(M_PI / 6) * t),
                400 - static_cast<int>(10 * (15 * std::sin(M_PI / 6) * t - 9.81 * t * t / 2))};
    }

    void drawSegment(int tick)
    {
        const QPoint from = At(tick - 1);
        const QPoint to = At(tick);
        QPainter painter{&image_};
        painter.setPen(Qt::black);
        painter.drawLine(from, to);
        update(QRect{from, to}.normalized());
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QPainter painter{this};
        painter.drawImage(event->rect(), image_, event->rect());
    }

private:
    QImage image_;
};

}  // namespace

int main(int argc, char* argv[])
{
    const int flights = argc > 1 ? std::atoi(argv[1]) : 5;
    int qtArgc = 1;
    QApplication application{qtArgc, argv};
    LineWidget widget;
    widget.show();
    while (widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    bench::RunFor(200);

    for (int flight = 0; flight < flights; ++flight) {
        int tick = 0;
        QTimer timer;
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(10);
        QEventLoop loop;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            widget.drawSegment(++tick);
            if (tick == kTicks) {
                timer.stop();
                loop.quit();
            }
        });
        const long shmBefore = bench::ShmPutImages();
        const double cpuBefore = bench::CpuSeconds();
        const auto startedAt = std::chrono::steady_clock::now();
        bench::StartCounting();
        timer.start();
        loop.exec();
        bench::StopCounting("flight");
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
        const double cpu = bench::CpuSeconds() - cpuBefore;
        // The last segment reaches the screen once the loop has run once more.
        bench::RunFor(100);
        std::printf("bare-line %6d ticks  wall %7.3f s  %6.1f ticks/s  cpu %5.1f ms per s  shm %ld\n", tick,
                    wall, tick / wall, 1000 * cpu / wall, bench::ShmPutImages() - shmBefore);
        std::fflush(stdout);
    }
    bench::PrintAfterFlight("bare-line");
    return 0;
}
