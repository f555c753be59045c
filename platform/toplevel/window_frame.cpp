/*
 * Tells how wide a frame the window manager has put round a window, asks for it before the window
 * is shown and reports when it may have changed. With XCB on the xcb platform, a nested helper
 * queries the server over the toolkit's connection and filters the events arriving there; an event
 * only starts a zero timer, whose handler calls the owner's callback, and the listener then reads
 * the margins afresh. In other cases the answers come from QWindow. Sizes passed in and margins
 * handed out are in the toolkit's logical pixels, while the helper works in device pixels.
 */
#include "window_frame.h"

#include <QWindow>

#if defined(BALISTROPHE_HAVE_XCB)
#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace platform {

namespace {

// One of these is enough for heldByManager(), on which the form gives up its own placement.
constexpr Qt::WindowStates kManagersStates = Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized;

}  // namespace

#if defined(BALISTROPHE_HAVE_XCB)

namespace {

// XCB hands over replies allocated with malloc, so they need free() rather than delete; unique_ptr
// does not call this for a null reply.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

// Waits for the server's answer. The length counts 32-bit units, not bytes. A failed request, a
// missing property and one of another type or format all give an empty vector, so callers check
// the size or search the result.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type, std::uint32_t length)
{
    const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply{xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr)};
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The reply's length is in bytes: 16 bytes give four values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool Contains(const std::vector<std::uint32_t>& values, std::uint32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

// Reads the window manager's properties on the toolkit's own connection and hears of each new
// _NET_FRAME_EXTENTS among the events the toolkit receives.
class WindowFrame::X11 : public QAbstractNativeEventFilter {
public:
    X11(xcb_connection_t* connection, WindowFrame& owner) : connection_{connection}, owner_{owner}
    {
        // The order must match enum Atom, whose values index the atoms made from these names.
        const char* names[] = {"_NET_FRAME_EXTENTS",
                               "_NET_REQUEST_FRAME_EXTENTS",
                               "_NET_SUPPORTED",
                               "_NET_SUPPORTING_WM_CHECK",
                               "_NET_WM_STATE",
                               "_NET_WM_STATE_MAXIMIZED_HORZ",
                               "_NET_WM_STATE_MAXIMIZED_VERT",
                               "_NET_WM_STATE_FULLSCREEN",
                               "_NET_WM_STATE_HIDDEN"};
        // All requests go out before the first reply is awaited, so the names cost about one round
        // trip together instead of one each.
        std::vector<xcb_intern_atom_cookie_t> cookies;
        for (const char* name : names) {
            cookies.push_back(
                xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
        }
        for (const xcb_intern_atom_cookie_t cookie : cookies) {
            const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply{
                xcb_intern_atom_reply(connection_, cookie, nullptr)};
            // A failed reply still takes its slot; skipping it would shift every later atom away
            // from its enum value.
            atoms_.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
        }
        // A report is passed on after the toolkit has taken in the rest of what the server said
        // meanwhile; reports that come together are passed on once.
        report_.setSingleShot(true);
        report_.setInterval(0);
        QObject::connect(&report_, &QTimer::timeout, &owner_, [&owner = owner_] {
            if (owner.onReport) {
                owner.onReport();
            }
        });
        destroyed_.setSingleShot(true);
        // The callback may close the window, so it waits for the event loop instead of running
        // inside the native event filter.
        destroyed_.setInterval(0);
        QObject::connect(&destroyed_, &QTimer::timeout, &owner_, [&owner = owner_] {
            if (owner.onDestroyed) {
                owner.onDestroyed();
            }
        });
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~X11() override
    {
        // The application object may already be gone when this is destroyed, and the filter
        // registration with it.
        if (QCoreApplication* application = QCoreApplication::instance()) {
            application->removeNativeEventFilter(this);
        }
    }

    X11(const X11&) = delete;
    X11& operator=(const X11&) = delete;

    // Left, right, top, bottom, in the server's pixels.
    [[nodiscard]] std::optional<QMargins> extents(xcb_window_t window) const
    {
        const auto values = Property(connection_, window, atom(FrameExtents), XCB_ATOM_CARDINAL, 4);
        if (values.size() != 4) {
            return std::nullopt;
        }
        // The property's order is left, right, top, bottom, but QMargins takes left, top, right,
        // bottom: values 1, 2, 30, 4 become left 1, top 30, right 2, bottom 4.
        return QMargins{static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                        static_cast<int>(values[3])};
    }

    // True means that the request was sent, not that it was answered. The answer arrives as a
    // change of _NET_FRAME_EXTENTS, which nativeEventFilter() turns into a report.
    bool requestExtents(xcb_window_t window) const
    {
        const xcb_window_t root = rootOf(window);
        if (root == XCB_WINDOW_NONE || !managerOffers(root, atom(RequestFrameExtents))) {
            return false;
        }
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom(RequestFrameExtents);
        // The message names our window but is sent to the root with these masks, because the
        // manager listens for substructure events there.
        xcb_send_event(connection_, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        return true;
    }

    // Brings the window on the server down to `size` (device pixels) where it is larger there,
    // whatever the toolkit believes its size to be.
    void boundOnServer(xcb_window_t window, std::uint32_t width, std::uint32_t height) const
    {
        const std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> reply{
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr)};
        if (!reply || (reply->width <= width && reply->height <= height)) {
            return;
        }
        // Each side is cut separately: 3000 by 500 under a limit of 1920 by 1080 becomes 1920 by
        // 500.
        const std::uint32_t values[] = {std::min<std::uint32_t>(reply->width, width),
                                        std::min<std::uint32_t>(reply->height, height)};
        xcb_configure_window(connection_, window, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
        xcb_flush(connection_);
    }

    // Whether a manager holds the screen's WM_S<n> selection. The window that holds it for the
    // manager is watched, so that its end, when the manager goes, is heard of.
    [[nodiscard]] bool managerRunning(xcb_window_t window) const
    {
        // The atom is looked up once and kept; a failed lookup leaves it empty, so the next call
        // tries again.
        if (selection_ == XCB_ATOM_NONE) {
            selection_ = managerSelection(rootOf(window));
            if (selection_ == XCB_ATOM_NONE) {
                return false;
            }
        }
        const std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> reply{xcb_get_selection_owner_reply(
            connection_, xcb_get_selection_owner(connection_, selection_), nullptr)};
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
        // The owner is compared with the one already watched, so repeated calls cost no further
        // requests, while a manager that has replaced another is picked up here.
        if (owner != XCB_WINDOW_NONE && owner != watchedOwner_) {
            watch(owner);
        }
        return owner != XCB_WINDOW_NONE;
    }

    [[nodiscard]] bool heldByManager(xcb_window_t window) const
    {
        // Maximised in a single direction counts as held, since the manager then decides that side
        // of the window.
        const auto states = Property(connection_, window, atom(WmState), XCB_ATOM_ATOM, 32);
        return Contains(states, atom(MaximizedHorz)) || Contains(states, atom(MaximizedVert)) ||
               Contains(states, atom(FullScreen)) || Contains(states, atom(Hidden));
    }

    // Returns false for every event: this listens in, and the toolkit must still handle what
    // passes.
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) override
    {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const QWindow* window = owner_.window_;
        // winId() would create the native window if there were none yet, so the handle is tested
        // first.
        const xcb_window_t own =
            window->handle() != nullptr ? window->winId() : xcb_window_t{XCB_WINDOW_NONE};
        // The top bit marks an event sent by another client; without the mask a property
        // notification sent that way, 0x9c instead of 0x1c, would match no case.
        switch (event->response_type & 0x7f) {
        case XCB_PROPERTY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            // The notification comes for a removed property as well as a new value; the value is
            // left to margins() to read.
            if (notify->atom == atom(FrameExtents) && own != XCB_WINDOW_NONE && notify->window == own) {
                report_.start();
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
            if (watchedOwner_ != XCB_WINDOW_NONE && notify->window == watchedOwner_) {
                // Forgetting the window lets managerRunning() watch the next owner. The report is
                // needed because margins() becomes empty when no manager is left, even if the
                // frame property itself has not changed.
                watchedOwner_ = XCB_WINDOW_NONE;
                report_.start();
            } else if (own != XCB_WINDOW_NONE && notify->window == own) {
                destroyed_.start();
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Indexes into atoms_; a new entry needs its name at the same position in the constructor's
    // list.
    enum Atom {
        FrameExtents,
        RequestFrameExtents,
        Supported,
        SupportingWmCheck,
        WmState,
        MaximizedHorz,
        MaximizedVert,
        FullScreen,
        Hidden
    };

    [[nodiscard]] xcb_atom_t atom(Atom which) const { return atoms_[which]; }

    [[nodiscard]] xcb_window_t rootOf(xcb_window_t window) const
    {
        const std::unique_ptr<xcb_get_geometry_reply_t, FreeReply> reply{
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr)};
        // No reply, as when the window no longer exists, gives XCB_WINDOW_NONE, which
        // requestExtents() takes as a reason to send nothing.
        return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
    }

    // A manager is running when the window it names on the root names itself too; what it
    // offers is listed in _NET_SUPPORTED, which a manager that has ended may leave behind.
    [[nodiscard]] bool managerOffers(xcb_window_t root, xcb_atom_t feature) const
    {
        const auto check = Property(connection_, root, atom(SupportingWmCheck), XCB_ATOM_WINDOW, 1);
        // A leftover property on the root may name a window that is gone; the second read then
        // comes back empty and differs from the first.
        if (check.size() != 1 ||
            Property(connection_, check[0], atom(SupportingWmCheck), XCB_ATOM_WINDOW, 1) != check) {
            return false;
        }
        // At most 4096 atoms are read, so a feature listed beyond them would count as not offered.
        return Contains(Property(connection_, root, atom(Supported), XCB_ATOM_ATOM, 4096), feature);
    }

    // WM_S<n> for the screen whose root is `root`.
    [[nodiscard]] xcb_atom_t managerSelection(xcb_window_t root) const
    {
        // Counts along with the iterator, so the second screen's root gives WM_S1.
        int number = 0;
        for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_)); screens.rem != 0;
             xcb_screen_next(&screens), ++number) {
            if (screens.data->root == root) {
                const std::string name = "WM_S" + std::to_string(number);
                const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply{xcb_intern_atom_reply(
                    connection_,
                    xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(name.size()), name.c_str()),
                    nullptr)};
                return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            }
        }
        return XCB_ATOM_NONE;
    }

    // Hears of the end of another client's window, keeping whatever else this connection has
    // asked to hear of it.
    void watch(xcb_window_t window) const
    {
        // Setting an event mask replaces this client's whole mask for that window, so the present
        // one is read first and the new bit added to it.
        const std::unique_ptr<xcb_get_window_attributes_reply_t, FreeReply> attributes{
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window),
                                            nullptr)};
        // The owner can vanish between the two requests. watchedOwner_ then stays as it was, and
        // the next managerRunning() tries again.
        if (!attributes) {
            return;
        }
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
        watchedOwner_ = window;
    }

    // Belongs to the toolkit and is not closed here.
    xcb_connection_t* connection_;
    WindowFrame& owner_;
    std::vector<xcb_atom_t> atoms_;
    QTimer report_;
    QTimer destroyed_;
    // Mutable because the const queries fill these in as they go: the selection atom once found,
    // and the owner window being watched, if there is one.
    mutable xcb_atom_t selection_ = XCB_ATOM_NONE;
    mutable xcb_window_t watchedOwner_ = XCB_WINDOW_NONE;
};

// The window is also the QObject parent and deletes this object with itself. Where x11_ stays
// empty, the methods below fall back on the toolkit or do nothing.
WindowFrame::WindowFrame(QWindow* window) : QObject{window}, window_{window}
{
    // Other platforms (offscreen among them) may answer to the X11 interface too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (QGuiApplication::platformName() == QLatin1String("xcb") && x11 != nullptr &&
        x11->connection() != nullptr) {
        x11_ = std::make_unique<X11>(x11->connection(), *this);
    }
}

QMargins WindowFrame::margins() const
{
    if (x11_ && window_->handle() != nullptr) {
        // Checked before the property is read, since a manager that has ended can leave its last
        // extents on the window; without a manager there is no frame.
        if (!x11_->managerRunning(window_->winId())) {
            return {};
        }
        if (const auto extents = x11_->extents(window_->winId())) {
            const qreal ratio = window_->devicePixelRatio();
            // Each side is divided and rounded by itself: at a ratio of 1.5, a top of 37 device
            // pixels becomes 25.
            return {qRound(extents->left() / ratio), qRound(extents->top() / ratio),
                    qRound(extents->right() / ratio), qRound(extents->bottom() / ratio)};
        }
    }
    return window_->frameMargins();
}

bool WindowFrame::askForFrame()
{
    // False tells the form that no answer will come, so it shows the window at once instead of
    // waiting.
    return x11_ && window_->handle() != nullptr && x11_->requestExtents(window_->winId());
}

void WindowFrame::boundOnServer(QSize size) const
{
    if (x11_ && window_->handle() != nullptr) {
        const qreal ratio = window_->devicePixelRatio();
        // The limit comes in logical pixels while the server counts device pixels: at a ratio of
        // 1.5, a width of 1000 becomes 1500.
        x11_->boundOnServer(window_->winId(), static_cast<std::uint32_t>(qRound(size.width() * ratio)),
                            static_cast<std::uint32_t>(qRound(size.height() * ratio)));
    }
}

bool WindowFrame::heldByManager() const
{
    // The state property counts only while a manager runs. If it shows nothing, the toolkit's own
    // states still decide.
    if (x11_ && window_->handle() != nullptr && x11_->managerRunning(window_->winId()) &&
        x11_->heldByManager(window_->winId())) {
        return true;
    }
    return window_->windowStates().testAnyFlags(kManagersStates);
}

#else

// Without X11 the toolkit's own view of the frame is all there is.
class WindowFrame::X11 {};

WindowFrame::WindowFrame(QWindow* window) : QObject{window}, window_{window}
{
}

QMargins WindowFrame::margins() const
{
    return window_->frameMargins();
}

bool WindowFrame::askForFrame()
{
    // No report will follow a request here, so the form must not hold back its first show.
    return false;
}

void WindowFrame::boundOnServer(QSize /*size*/) const
{
}

bool WindowFrame::heldByManager() const
{
    return window_->windowStates().testAnyFlags(kManagersStates);
}

#endif

// Defined here, where X11 is complete in both builds, as deleting it through x11_ requires.
WindowFrame::~WindowFrame() = default;

}  // namespace platform
