#pragma once

// What the measuring programs report about their own process: CPU time, threads, resident
// memory, and the instruction counts callgrind takes when they run under it.

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <sys/resource.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BENCH_HAVE_CALLGRIND 1
#endif

namespace bench {

inline double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A field of /proc/self/status as a number ("Threads", "VmRSS" in kB); -1 when it is missing.
inline long StatusField(const char* name)
{
    std::FILE* file = std::fopen("/proc/self/status", "r");
    if (file == nullptr) {
        return -1;
    }
    long value = -1;
    char line[256];
    const std::size_t length = std::strlen(name);
    while (std::fgets(line, sizeof line, file) != nullptr) {
        if (std::strncmp(line, name, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// Callgrind counts only what lies between these two: one flight.
inline void StartCounting()
{
#ifdef BENCH_HAVE_CALLGRIND
    CALLGRIND_ZERO_STATS;
#endif
}

inline void StopCounting(const char* what)
{
#ifdef BENCH_HAVE_CALLGRIND
    CALLGRIND_DUMP_STATS_AT(what);
#else
    (void)what;
#endif
}

// The number of ShmPutImage requests sent so far, when bench/count_x_requests is preloaded; -1
// otherwise.
inline long ShmPutImages()
{
    using Counter = long (*)();
    static const auto counter = reinterpret_cast<Counter>(dlsym(RTLD_DEFAULT, "bench_shm_put_images"));
    return counter != nullptr ? counter() : -1;
}

// Runs the event loop for `milliseconds`.
inline void RunFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Prints what a flight left behind: threads, resident memory.
inline void PrintAfterFlight(const char* who)
{
    std::printf("%-9s after flights: threads %ld  rss %ld kB\n", who, StatusField("Threads"),
                StatusField("VmRSS"));
    std::fflush(stdout);
}

// Resizes with `resize` to 1600×1000 and back `steps` times, each followed by the event loop
// until the window has settled, and prints the median CPU time of one step (there and back).
inline void MeasureResize(const char* who, int steps, const std::function<void(bool big)>& resize)
{
    std::vector<double> costs;
    for (int step = 0; step < steps; ++step) {
        const double before = CpuSeconds();
        resize(true);
        RunFor(150);
        resize(false);
        RunFor(150);
        costs.push_back(CpuSeconds() - before);
    }
    std::sort(costs.begin(), costs.end());
    std::printf("%-9s resize step: %.2f ms cpu (median of %d)\n", who, 1000 * costs[costs.size() / 2], steps);
    std::fflush(stdout);
}

// Moves the pointer back and forth across `area` (global pixels) 60 times a second for
// `seconds`, and prints the CPU time used per second.
inline void MeasurePointer(const char* who, double seconds, QRect area)
{
    int move = 0;
    QTimer mover;
    mover.setTimerType(Qt::PreciseTimer);
    mover.setInterval(1000 / 60);
    QObject::connect(&mover, &QTimer::timeout, [&] {
        const int span = std::max(1, area.width() - 1);
        const int along = move % (2 * span);
        const int x = along < span ? along : 2 * span - along;
        QCursor::setPos(area.left() + x, area.top() + (move * 7) % std::max(1, area.height()));
        ++move;
    });
    const double before = CpuSeconds();
    const auto startedAt = std::chrono::steady_clock::now();
    mover.start();
    RunFor(static_cast<int>(seconds * 1000));
    mover.stop();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - startedAt).count();
    std::printf("%-9s pointer: %d moves  cpu %.1f ms per s\n", who, move,
                1000 * (CpuSeconds() - before) / wall);
    std::fflush(stdout);
}

}  // namespace bench
