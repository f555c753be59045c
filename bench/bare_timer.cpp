// The floor a Qt program pays for a 10 ms precise timer alone: no window, a handler that only
// counts. Prints the ticks delivered per second and the CPU time used per second.
//
// Usage: bare_timer [seconds] (default 5)

#include <QApplication>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>

namespace {

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char* argv[])
{
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5.0;
    int qtArgc = 1;
    QApplication application{qtArgc, argv};

    using Clock = std::chrono::steady_clock;
    long ticks = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setInterval(10);
    QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });

    const double cpuBefore = CpuSeconds();
    const Clock::time_point startedAt = Clock::now();
    timer.start();
    QTimer::singleShot(static_cast<int>(seconds * 1000), Qt::PreciseTimer, &application,
                       &QCoreApplication::quit);
    QApplication::exec();
    const double wall = std::chrono::duration<double>(Clock::now() - startedAt).count();
    const double cpu = CpuSeconds() - cpuBefore;

    std::printf("bare      %6ld ticks  wall %7.3f s  %6.1f ticks/s  cpu %5.1f ms per s (platform %s)\n",
                ticks, wall, ticks / wall, 1000 * cpu / wall, qPrintable(QGuiApplication::platformName()));
    return 0;
}
