#pragma once

#include <string>

namespace startup {

// The Qt platform the application object will try to start on, found the way Qt finds it: its
// built-in default, then XDG_SESSION_TYPE or WAYLAND_DISPLAY, QT_QPA_PLATFORM and last the -platform
// argument; and the X display the xcb platform will open: the -display argument, else DISPLAY.
struct PlatformRequest {
    std::string platforms;       // one name, or several separated by ';' that Qt tries in turn
    std::string platformSource;  // where the name came from, as the user would set it
    std::string display;
    std::string displaySource;
    std::string unreadPlatformArgument;  // a "-platform=NAME", which Qt does not read

    // The request as one phrase for a message, e.g. `the Qt platform "wayland" (-platform)`.
    [[nodiscard]] std::string describe() const;
};

PlatformRequest RequestedPlatform(int argc, const char* const argv[]);

// Looks for the requested platform's display server (or framebuffer) before the application
// starts, so that a missing display ends the program with a clear message instead of an abort or
// a start that shows nothing; a platform that can never show the window is refused there too. An X server it
// reaches stays connected until the check ends: a server with no other client resets when its
// last client leaves and refuses connections meanwhile, which would fail the application's own
// connection right after the check.
class DisplayCheck {
public:
    explicit DisplayCheck(const PlatformRequest& request);
    ~DisplayCheck();

    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // Why the platform cannot show the window here, or empty when its display server answers.
    [[nodiscard]] const std::string& problem() const { return problem_; }

    // Lets the X server go, once the application holds its own connection.
    void end();

    // The socket of the X display reached, while the check lasts; -1 otherwise.
    [[nodiscard]] int connectionNumber() const;

private:
    std::string problem_;
    void* connection_ = nullptr;  // the X display reached, while the check lasts
};

// Why the screen the application got cannot show the window properly, or empty when it can.
// Checked once the application has started, before the first window is shown.
std::string ScreenProblem(const PlatformRequest& request);

}  // namespace startup
