#pragma once

#include <QObject>

#include <stdexcept>

namespace platform {

// The system could not give a timer: the message is the one shown to the user.
class OutOfResources : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A timer that fires on the event loop, as often as the system delivers its events up to the
// requested interval. Like the system timer it stands in for, it never ticks faster
// than every kShortestInterval milliseconds: a shorter request is raised to that. Enabling it can
// fail, which throws OutOfResources.
class Timer : public QObject {
    Q_OBJECT

public:
    static constexpr int kShortestInterval = 10;

    explicit Timer(QObject* parent);
    ~Timer() override;

    [[nodiscard]] bool isEnabled() const { return timerId_ != 0; }
    void setEnabled(bool enabled);

    // The interval as requested, which may be shorter than the one the timer ticks at.
    [[nodiscard]] int interval() const { return interval_; }
    void setInterval(int milliseconds);
    // The interval the timer ticks at, once the shortest interval is applied.
    [[nodiscard]] int effectiveInterval() const;

    // For tests: while one lives, every request for a timer fails, as an exhausted system would.
    class Refusal {
    public:
        Refusal();
        ~Refusal();
        Refusal(const Refusal&) = delete;
        Refusal& operator=(const Refusal&) = delete;

    private:
        bool before_;
    };

    // For tests: while one lives, timers enabled tick at their requested interval, however
    // short, so that a test need not wait for a flight in real time.
    class ShortestIntervalLift {
    public:
        ShortestIntervalLift();
        ~ShortestIntervalLift();
        ShortestIntervalLift(const ShortestIntervalLift&) = delete;
        ShortestIntervalLift& operator=(const ShortestIntervalLift&) = delete;

    private:
        bool before_;
    };

Q_SIGNALS:
    // One tick: the interval has passed, or as much more as the system took to tell.
    void fired();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void start();
    void stop();

    int interval_ = 1000;
    int timerId_ = 0;
};

}  // namespace platform
