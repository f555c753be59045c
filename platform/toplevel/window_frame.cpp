/*
 * Answers for one window's frame and size from one of two sources. On an X11 connection an
 * X11Frame is created and asked first, and its signals are passed on as this class's own. Without
 * one, margins and states come from the toolkit, while requests to the server do nothing.
 */
#include "window_frame.h"

#include "device_pixels.h"

#include <QGuiApplication>
#include <QWindow>

#if defined(BALISTROPHE_HAVE_XCB)
#include "x11_frame.h"
#endif

namespace platform {

namespace {

constexpr Qt::WindowStates kManagersStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

}  // namespace

// The window is the parent, so this object is deleted with it and a holder needs a guarded
// pointer, as Form has.
WindowFrame::WindowFrame(QWindow* window) : QObject{window}, window_{window}
{
#if defined(BALISTROPHE_HAVE_XCB)
    // Other platforms (offscreen among them) may answer to the X11 interface too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // The native window must exist by now, or x11_ stays null for good: Form::watchFrame() calls
    // winId() first.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 != nullptr &&
        x11->connection() != nullptr && window_->handle() != nullptr) {
        x11_ = new X11Frame{x11->connection(), static_cast<xcb_window_t>(window_->winId()), this};
        connect(x11_, &X11Frame::reported, this, &WindowFrame::reported);
        connect(x11_, &X11Frame::windowDestroyed, this, &WindowFrame::windowDestroyed);
        connect(x11_, &X11Frame::configured, this, &WindowFrame::configured);
    }
#endif
}

WindowFrame::~WindowFrame() = default;

QMargins WindowFrame::margins() const
{
#if defined(BALISTROPHE_HAVE_XCB)
    if (x11_ != nullptr) {
        if (const auto extents = x11_->extents()) {
            return *extents;
        }
    }
#endif
    // Reached also when X11Frame gives no extents. These margins are in toolkit pixels: at ratio
    // 1.5 a top of 25 makes 37.5, rounded to 38.
    const QMargins frame = window_->frameMargins();
    const qreal ratio = window_->devicePixelRatio();
    return {DevicePixels(frame.left(), ratio), DevicePixels(frame.top(), ratio),
            DevicePixels(frame.right(), ratio), DevicePixels(frame.bottom(), ratio)};
}

bool WindowFrame::askForFrame()
{
#if defined(BALISTROPHE_HAVE_XCB)
    return x11_ != nullptr && x11_->requestExtents();
#else
    return false;
#endif
}

void WindowFrame::boundOnServer(QSize size)
{
#if defined(BALISTROPHE_HAVE_XCB)
    if (x11_ != nullptr) {
        x11_->boundOnServer(size.width(), size.height());
    }
#else
    static_cast<void>(size);
#endif
}

std::optional<QSize> WindowFrame::serverSize() const
{
#if defined(BALISTROPHE_HAVE_XCB)
    if (x11_ != nullptr) {
        return x11_->serverSize();
    }
#endif
    return std::nullopt;
}

bool WindowFrame::heldByManager() const
{
#if defined(BALISTROPHE_HAVE_XCB)
    if (x11_ != nullptr && x11_->heldByManager()) {
        return true;
    }
#endif
    // The toolkit's states count as well, so either source is enough to make Form::followFrame()
    // let the placement go.
    return window_->windowStates().testAnyFlags(kManagersStates);
}

}  // namespace platform
