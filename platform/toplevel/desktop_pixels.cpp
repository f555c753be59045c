#include "desktop_pixels.h"

#include "device_pixels.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

#if defined(BALISTROPHE_HAVE_XLIB)
#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

#if defined(BALISTROPHE_HAVE_XLIB)
// The default screen's root window, asked of the server, which is told of every change of the
// screens' layout before the toolkit is.
QRect DefaultRoot()
{
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() != QLatin1String("xcb") || x11 == nullptr ||
        x11->connection() == nullptr || x11->display() == nullptr) {
        return {};
    }
    xcb_connection_t* connection = x11->connection();
    const xcb_window_t root = DefaultRootWindow(x11->display());
    const std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> reply{
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr), &std::free};
    return reply ? QRect{0, 0, reply->width, reply->height} : QRect{};
}
#endif

// The number of pixels from `first` to `last`, taken in 64 bits and within the largest widget size.
int Span(int first, int last)
{
    return static_cast<int>(
        std::clamp<long long>(static_cast<long long>(last) - first + 1, 0, QWIDGETSIZE_MAX));
}

}  // namespace

QRect DesktopInDevicePixels()
{
#if defined(BALISTROPHE_HAVE_XLIB)
    if (const QRect root = DefaultRoot(); !root.isEmpty()) {
        return root;
    }
#endif
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    const qreal ratio = screen->devicePixelRatio();
    const QRect desktop = screen->virtualGeometry();
    return {DevicePixels(desktop.left(), ratio), DevicePixels(desktop.top(), ratio),
            DevicePixels(Span(desktop.left(), desktop.right()), ratio),
            DevicePixels(Span(desktop.top(), desktop.bottom()), ratio)};
}

}  // namespace platform
