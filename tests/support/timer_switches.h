#pragma once

// The timers' test switches, each on for as long as its guard lives and off again afterwards,
// whatever way the test leaves.

#include "platform/system/timer.h"

namespace test_support {

class TimersRefused {
public:
    TimersRefused() { platform::Timer::RefuseTimers(true); }
    ~TimersRefused() { platform::Timer::RefuseTimers(false); }
    TimersRefused(const TimersRefused&) = delete;
    TimersRefused& operator=(const TimersRefused&) = delete;
};

class ShortestIntervalLifted {
public:
    explicit ShortestIntervalLifted(bool lifted = true) { platform::Timer::LiftShortestInterval(lifted); }
    ~ShortestIntervalLifted() { platform::Timer::LiftShortestInterval(false); }
    ShortestIntervalLifted(const ShortestIntervalLifted&) = delete;
    ShortestIntervalLifted& operator=(const ShortestIntervalLifted&) = delete;
};

}  // namespace test_support
