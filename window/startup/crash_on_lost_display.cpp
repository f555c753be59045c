#include "crash_on_lost_display.h"

#include "lost_display.h"

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

namespace startup {

namespace {

constexpr std::array kCrashSignals{SIGSEGV, SIGBUS, SIGABRT};

// What the signal handler needs, made before it can run: it may only call what is safe there.
struct Watch {
    int connection = -1;
    char line[512] = {};
    size_t length = 0;
    std::array<struct sigaction, kCrashSignals.size()> previous{};
};

Watch& TheWatch()
{
    static Watch watch;
    return watch;
}

// Whether the server has closed the connection: it hangs up, or reading would give its end.
bool ClosedByServer(int connection)
{
    pollfd polled{connection, POLLIN, 0};
    if (connection < 0 || ::poll(&polled, 1, 0) <= 0 || (polled.revents & POLLNVAL) != 0) {
        return false;
    }
    if ((polled.revents & (POLLHUP | POLLERR)) != 0) {
        return true;
    }
    char byte = 0;
    return ::recv(connection, &byte, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
}

// Whether the server closes the connection within a second. A server that is killed closes its
// connections one after another, so the platform's can be gone while the check's still is open.
bool ClosedByServerSoon(int connection)
{
    constexpr int kTries = 100;
    const timespec pause{0, 10'000'000};
    for (int tried = 0; tried < kTries; ++tried) {
        if (ClosedByServer(connection)) {
            return true;
        }
        ::nanosleep(&pause, nullptr);
    }
    return false;
}

void OnCrash(int signal)
{
    Watch& watch = TheWatch();
    // Once the loss is told the process is on its way out, and what it finds then (a leak
    // report's abort) is its own.
    if (!DisplayLossTold() && ClosedByServerSoon(watch.connection)) {
        [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, watch.line, watch.length);
        ::_exit(1);
    }
    // Not ours to tell: the previous handler takes the signal, raised again as the fault recurs
    // or the abort goes on.
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        if (kCrashSignals[i] == signal) {
            ::sigaction(signal, &watch.previous[i], nullptr);
        }
    }
}

}  // namespace

bool DisplayClosedByServer()
{
    return ClosedByServerSoon(TheWatch().connection);
}

CrashOnLostDisplay::CrashOnLostDisplay(const PlatformRequest& request, const DisplayCheck& display)
{
    Watch& watch = TheWatch();
    watch.connection = display.connectionNumber();
    if (watch.connection < 0) {
        return;
    }
    const std::string line = LostDisplayLine(request.display);
    watch.length = std::min(line.size(), sizeof watch.line);
    std::memcpy(watch.line, line.data(), watch.length);
    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_NODEFER;
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        ::sigaction(kCrashSignals[i], &action, &watch.previous[i]);
    }
    active_ = true;
}

CrashOnLostDisplay::~CrashOnLostDisplay()
{
    end();
}

void CrashOnLostDisplay::end()
{
    if (!active_) {
        return;
    }
    active_ = false;
    Watch& watch = TheWatch();
    for (size_t i = 0; i < kCrashSignals.size(); ++i) {
        ::sigaction(kCrashSignals[i], &watch.previous[i], nullptr);
    }
    watch.connection = -1;
}

}  // namespace startup
