#pragma once

#include <string>

namespace platform {

// The Qt platform the application object will try to start on, found the way Qt finds it: its
// built-in default, then XDG_SESSION_TYPE, QT_QPA_PLATFORM and last the -platform argument;
// and the X display the xcb platform will open: the -display argument, else DISPLAY.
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

// Why the requested platform cannot show the window here, or empty when its display server can
// be reached. Checked before the application starts, so that a missing display ends the program
// with a clear message instead of an abort.
std::string DisplayProblem(const PlatformRequest& request);

// Why the screen the application got cannot show the window properly, or empty when it can.
// Checked once the application has started, before the first window is shown.
std::string ScreenProblem(const PlatformRequest& request);

}  // namespace platform
