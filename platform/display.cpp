/*
 * Judges from environment variables, and with X11 by a trial connection, whether a display server
 * can be reached, giving an empty string or the message to show. The first check that settles the
 * question returns.
 */
#include "display.h"

#include <cstdlib>
#include <string_view>

#if defined(BALISTROPHE_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace platform {

namespace {

std::string_view Environment(const char* name)
{
    // A string_view must not be built from null, so an unset variable reads as empty.
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

std::string DisplayProblem()
{
#if defined(__linux__) || defined(__FreeBSD__)
    const std::string_view platform = Environment("QT_QPA_PLATFORM");
    if (!platform.empty() && !platform.starts_with("xcb") && !platform.starts_with("wayland")) {
        return {};  // offscreen, vnc, eglfs and the like need no display server
    }
    // A request for xcb falls through, since it needs DISPLAY even in a Wayland session.
    if (!Environment("WAYLAND_DISPLAY").empty() && !platform.starts_with("xcb")) {
        return {};
    }
    const std::string_view display = Environment("DISPLAY");
    if (display.empty()) {
        return "no display found: DISPLAY is not set (start Balistrophe from a graphical session)";
    }
#if defined(BALISTROPHE_HAVE_X11)
    Display* connection = XOpenDisplay(nullptr);
    if (connection == nullptr) {
        return "cannot open the display " + std::string{display} + " (is the X server running?)";
    }
    XCloseDisplay(connection);
#endif
#endif
    return {};
}

}  // namespace platform
