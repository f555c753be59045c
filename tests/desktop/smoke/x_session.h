#pragma once

// What the drivers of the real program share about the X server: the connection, where a window
// is, the colours of its pixels and the window manager's request to close it.

#include <X11/Xlib.h>

#include <string>

namespace driver {

// The X server named by DISPLAY, which may still be starting: it is tried for a few seconds.
// Requests about windows that vanish meanwhile fail without ending the driver. The server must
// offer XTEST, by which the drivers move the pointer and press buttons.
class XConnection {
public:
    XConnection();
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
    ~XConnection();

    [[nodiscard]] Display* get() const { return display_; }

private:
    Display* display_ = nullptr;
};

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
};

// "790x496 at (245, 152)"
std::string Describe(const Rect& rect);

// The window's client area, placed in root coordinates; a Failure when the window has vanished.
Rect RootGeometry(Display* display, Window window);

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A pixel of an image in `visual`, with each channel scaled to 0..255.
Rgb ColourOf(const Visual& visual, unsigned long pixel);

// Asks the window to close as a window manager would, with WM_DELETE_WINDOW; false when the
// request could not be sent.
bool SendDeleteWindow(Display* display, Window window);

}  // namespace driver
