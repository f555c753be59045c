/*
 * Opens the display with retries, then reads window positions and pixel colours and sends close
 * requests over it. Failures take two routes: a display that cannot be used or a window whose
 * attributes cannot be read throws Failure, while protocol errors go to a handler that drops them.
 * The constructor installs that handler, so an XConnection must exist before the free functions
 * are called with its Display.
 */
#include "x_session.h"

#include "child_process.h"

#include <X11/extensions/XTest.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace driver {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

namespace {

int IgnoreXError(Display*, XErrorEvent*)
{
    return 0;
}

int Channel(unsigned long pixel, unsigned long mask)
{
    // Without this, a zero mask would shift by the full width of the type and then divide by zero.
    if (mask == 0) {
        return 0;
    }
    const unsigned long value = (pixel & mask) >> std::countr_zero(mask);
    const unsigned long maximum = mask >> std::countr_zero(mask);
    // Adding half the maximum rounds to nearest: with mask 0xF800 a value of 16 out of 31 gives
    // (4080 + 15) / 31 = 132, and 31 gives 255.
    return static_cast<int>((value * 255 + maximum / 2) / maximum);
}

}  // namespace

XConnection::XConnection()
{
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        throw Failure("DISPLAY is not set");
    }
    const auto deadline = Clock::now() + 5s;
    while ((display_ = XOpenDisplay(name)) == nullptr && Clock::now() < deadline) {
        std::this_thread::sleep_for(100ms);
    }
    if (display_ == nullptr) {
        throw Failure(std::string("cannot connect to X display ") + name);
    }
    // Xlib keeps one handler for the whole process; its default one prints the error and exits.
    XSetErrorHandler(IgnoreXError);
    int unused = 0;
    if (!XTestQueryExtension(display_, &unused, &unused, &unused, &unused)) {
        // The destructor does not run when the constructor throws, so the connection is closed
        // here.
        XCloseDisplay(display_);
        throw Failure("the X server lacks the XTEST extension");
    }
}

XConnection::~XConnection()
{
    XCloseDisplay(display_);
}

std::string Describe(const Rect& rect)
{
    return std::to_string(rect.width) + "x" + std::to_string(rect.height) + " at (" +
           std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")";
}

Rect RootGeometry(Display* display, Window window)
{
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) {
        throw Failure("the window vanished");
    }
    int left = 0;
    int top = 0;
    Window unused = 0;
    // The position in the attributes is relative to the parent, which may be a window manager's
    // frame, so the window's own origin is translated to the root.
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &left, &top, &unused);
    return {left, top, attributes.width, attributes.height};
}

Rgb ColourOf(const Visual& visual, unsigned long pixel)
{
    return {Channel(pixel, visual.red_mask), Channel(pixel, visual.green_mask),
            Channel(pixel, visual.blue_mask)};
}

bool SendDeleteWindow(Display* display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &event) != 0;
    // Flushes the request and waits until the server has processed it. The result only tells that
    // the event could be encoded, not that the window received it.
    XSync(display, False);
    return sent;
}

}  // namespace driver
