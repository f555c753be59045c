/*
 * Runs one QObject timer whose id doubles as the enabled state, zero meaning stopped. Enabling and
 * changing the interval both go through start() and stop(), and events carrying the current id
 * become fired(). Two flags shared by all timers, set by scoped guards that put the earlier value
 * back, make starts fail or lift the shortest interval.
 */
#include "timer.h"

#include <QTimerEvent>

#include <algorithm>

namespace platform {

namespace {
bool refuseTimers = false;
bool shortestIntervalLifted = false;
}  // namespace

Timer::Timer(QObject* parent) : QObject{parent}
{
}

Timer::~Timer()
{
    stop();
}

Timer::Refusal::Refusal() : before_{refuseTimers}
{
    refuseTimers = true;
}

Timer::Refusal::~Refusal()
{
    refuseTimers = before_;
}

Timer::ShortestIntervalLift::ShortestIntervalLift() : before_{shortestIntervalLifted}
{
    shortestIntervalLifted = true;
}

Timer::ShortestIntervalLift::~ShortestIntervalLift()
{
    shortestIntervalLifted = before_;
}

int Timer::effectiveInterval() const
{
    return shortestIntervalLifted ? interval_ : std::max(interval_, kShortestInterval);
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == isEnabled()) {
        return;
    }
    if (enabled) {
        start();
    } else {
        stop();
    }
}

void Timer::setInterval(int milliseconds)
{
    interval_ = milliseconds;
    if (isEnabled()) {
        // A running timer keeps its old period, so it is restarted; if that throws, it stays
        // disabled with the new interval stored.
        stop();
        start();
    }
}

void Timer::start()
{
    timerId_ = refuseTimers ? 0 : startTimer(effectiveInterval(), Qt::PreciseTimer);
    if (timerId_ == 0) {
        throw OutOfResources{"Pas assez de timers disponibles"};
    }
}

void Timer::stop()
{
    if (timerId_ != 0) {
        killTimer(timerId_);
        timerId_ = 0;
    }
}

void Timer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == timerId_) {
        Q_EMIT fired();
    }
}

}  // namespace platform
