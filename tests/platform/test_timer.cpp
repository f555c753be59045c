// The timer's shortest interval: what the timer really asks Qt for, without waiting for a tick.

#include "platform/system/timer.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QTest>

#include <optional>

namespace {

// The interval and kind of the one timer `timer` holds with Qt's event dispatcher, if any.
std::optional<QAbstractEventDispatcher::TimerInfo> RegisteredTimer(const platform::Timer& timer)
{
    const QList<QAbstractEventDispatcher::TimerInfo> timers =
        QAbstractEventDispatcher::instance()->registeredTimers(const_cast<platform::Timer*>(&timer));
    if (timers.size() != 1) {
        return std::nullopt;
    }
    return timers.front();
}

}  // namespace

class TimerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void shortRequestsAreRaisedToTenMilliseconds_data()
    {
        QTest::addColumn<int>("requested");
        QTest::addColumn<bool>("lifted");
        QTest::addColumn<int>("expected");

        QTest::newRow("1 ms") << 1 << false << 10;
        QTest::newRow("0 ms") << 0 << false << 10;
        QTest::newRow("9 ms") << 9 << false << 10;
        QTest::newRow("10 ms") << 10 << false << 10;
        QTest::newRow("11 ms") << 11 << false << 11;
        QTest::newRow("1000 ms") << 1000 << false << 1000;
        QTest::newRow("1 ms, shortest interval lifted") << 1 << true << 1;
        QTest::newRow("10 ms, shortest interval lifted") << 10 << true << 10;
    }

    void shortRequestsAreRaisedToTenMilliseconds()
    {
        QFETCH(int, requested);
        QFETCH(bool, lifted);
        QFETCH(int, expected);

        std::optional<platform::Timer::ShortestIntervalLift> lift;
        if (lifted) {
            lift.emplace();
        }
        platform::Timer timer{nullptr};
        timer.setInterval(requested);
        timer.setEnabled(true);

        QCOMPARE(timer.interval(), requested);
        QCOMPARE(timer.effectiveInterval(), expected);
        const auto registered = RegisteredTimer(timer);
        QVERIFY(registered.has_value());
        QCOMPARE(registered->interval, expected);
        QCOMPARE(registered->timerType, Qt::PreciseTimer);
    }

    // A new interval on a running timer is asked for at once, with the same floor.
    void changingTheIntervalWhileEnabled()
    {
        platform::Timer timer{nullptr};
        timer.setInterval(50);
        timer.setEnabled(true);
        timer.setInterval(1);

        QVERIFY(timer.isEnabled());
        const auto registered = RegisteredTimer(timer);
        QVERIFY(registered.has_value());
        QCOMPARE(registered->interval, platform::Timer::kShortestInterval);
    }
};

QTEST_GUILESS_MAIN(TimerTest)
#include "test_timer.moc"
