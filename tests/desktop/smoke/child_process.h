#pragma once

// What the drivers of the real program share: the way they fail and the program they start.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace driver {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A wait status in words: "exit status 1", "signal Killed".
std::string DescribeStatus(int status);

// The program under test, in a process group of its own so that a wrapper's children go too.
// Should the driver itself be killed (a test timeout), the program goes with it; what is left
// of it when the Child goes is killed.
class Child {
public:
    // Runs `command` (searched on PATH unless its first word holds a slash); `driverName` starts
    // the message when it cannot be run.
    Child(const std::vector<std::string>& command, const char* driverName);
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child();

    // The exit status once the process has ended, without waiting.
    std::optional<int> ExitStatus();
    std::optional<int> WaitForExit(std::chrono::steady_clock::duration timeout);

    [[nodiscard]] pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
};

}  // namespace driver
