/*
 * Starts a program by fork and exec and follows it until it is reaped. ExitStatus polls and keeps
 * the raw wait status, and WaitForExit repeats that poll. The destructor kills and reaps a child
 * not yet seen to end.
 */
#include "child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace driver {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::string DescribeStatus(int status)
{
    if (WIFEXITED(status)) {
        return "exit status " + std::to_string(WEXITSTATUS(status));
    }
    if (WIFSIGNALED(status)) {
        return std::string("signal ") + strsignal(WTERMSIG(status));
    }
    return "status " + std::to_string(status);
}

Child::Child(const std::vector<std::string>& command, const char* driverName)
{
    std::vector<char*> argv;
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);
    // Output still buffered would be copied by fork and could be written twice.
    std::fflush(nullptr);
    const pid_t driver = getpid();
    pid_ = fork();
    if (pid_ < 0) {
        throw Failure(std::string("cannot fork: ") + std::strerror(errno));
    }
    if (pid_ == 0) {
        setpgid(0, 0);
#ifdef __linux__
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // A driver that died before prctl took effect sends no signal; a changed parent shows it.
        if (getppid() != driver) {
            _exit(127);
        }
#endif
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "%s: cannot run %s: %s\n", driverName, argv[0], std::strerror(errno));
        _exit(127);
    }
    // Set on both sides, so the group exists whichever process runs first.
    setpgid(pid_, pid_);
}

Child::~Child()
{
    if (status_) {
        return;
    }
    kill(-pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
}

std::optional<int> Child::ExitStatus()
{
    if (!status_) {
        int status = 0;
        // Reaping frees the pid, so a stored status must stop further waits.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = status;
        }
    }
    return status_;
}

std::optional<int> Child::WaitForExit(Clock::duration timeout)
{
    const auto deadline = Clock::now() + timeout;
    while (!ExitStatus() && Clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
    }
    // Catches an exit during the last sleep.
    return ExitStatus();
}

}  // namespace driver
