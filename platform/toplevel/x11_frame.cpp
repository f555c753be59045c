/*
 * Follows one X11 window through blocking queries at construction, then through the native events
 * that the application hands to an event filter. An event that matters either has the affected
 * state read again from the server or brings the new size itself. Changes of frame or manager are
 * announced through a zero-interval timer, whereas a configure event is signalled at once. Atoms
 * must be interned before the property and selection reads and before the filter runs, because
 * these look them up by index.
 */
#include "x11_frame.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

// XCB allocates replies with malloc and leaves them to the caller, so they need free and not
// delete.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};

template <typename Reply> using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

// Reads at most `length` 32-bit values. A failed request, an absent property and one of another
// type or format all give an empty vector, so callers cannot tell these apart.
std::vector<std::uint32_t> Property(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                    xcb_atom_t type, std::uint32_t length)
{
    const ReplyPointer<xcb_get_property_reply_t> reply{xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, length), nullptr)};
    if (!reply || reply->type != type || reply->format != 32) {
        return {};
    }
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is told in bytes: 16 bytes are 4 values.
    const int count = std::max(0, xcb_get_property_value_length(reply.get()) / 4);
    return {values, values + std::min<std::uint32_t>(static_cast<std::uint32_t>(count), length)};
}

bool Contains(const std::vector<std::uint32_t>& values, std::uint32_t value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// WM_S<n> for the screen whose root is `root`.
std::string ManagerSelectionName(xcb_connection_t* connection, xcb_window_t root)
{
    int number = 0;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem != 0;
         xcb_screen_next(&screens), ++number) {
        if (screens.data->root == root) {
            return "WM_S" + std::to_string(number);
        }
    }
    // Reached when no screen has this root, as when the geometry request failed and `root` is
    // still XCB_WINDOW_NONE.
    return "WM_S0";
}

}  // namespace

X11Frame::X11Frame(xcb_connection_t* connection, xcb_window_t window, QObject* parent)
    : QObject{parent}, connection_{connection}, window_{window}
{
    // The geometry reply also names the window's root, which the next query and the manager's
    // lookup depend on.
    if (const ReplyPointer<xcb_get_geometry_reply_t> geometry{
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window_), nullptr)}) {
        root_ = geometry->root;
        serverSize_ = {geometry->width, geometry->height};
    }
    if (const ReplyPointer<xcb_get_geometry_reply_t> root{
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, root_), nullptr)}) {
        rootSize_ = {root->width, root->height};
    }
    // Has to outlive `names`, which keeps a pointer into it.
    const std::string selection = ManagerSelectionName(connection_, root_);
    // In the order of the enum Atom, whose values index atoms_; a name added here needs its
    // enumerator at the same position.
    const char* names[AtomCount] = {"_NET_FRAME_EXTENTS",
                                    "_NET_REQUEST_FRAME_EXTENTS",
                                    "_NET_SUPPORTED",
                                    "_NET_SUPPORTING_WM_CHECK",
                                    "_NET_WM_STATE",
                                    "_NET_WM_STATE_MAXIMIZED_HORZ",
                                    "_NET_WM_STATE_MAXIMIZED_VERT",
                                    "_NET_WM_STATE_FULLSCREEN",
                                    "_NET_WM_STATE_HIDDEN",
                                    selection.c_str()};
    // All requests go out before the first reply is awaited, so the names cost about one round
    // trip together instead of one each.
    std::vector<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names) {
        cookies.push_back(
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    }
    for (const xcb_intern_atom_cookie_t cookie : cookies) {
        const ReplyPointer<xcb_intern_atom_reply_t> reply{
            xcb_intern_atom_reply(connection_, cookie, nullptr)};
        // A failed reply still takes its slot, or every later atom would move to the wrong index.
        atoms_.push_back(reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE});
    }
    readManager();
    readExtents();
    readState();
    report_.setSingleShot(true);
    report_.setInterval(0);
    connect(&report_, &QTimer::timeout, this, &X11Frame::reported);
    destroyed_.setSingleShot(true);
    destroyed_.setInterval(0);
    connect(&destroyed_, &QTimer::timeout, this, &X11Frame::windowDestroyed);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Frame::~X11Frame()
{
    // The application object may already be gone when this one is destroyed.
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeNativeEventFilter(this);
    }
}

// A manager runs when it holds the screen's selection. What it offers is listed in
// _NET_SUPPORTED, which counts only while the window it names on the root names itself too, since
// a manager that has ended may leave both behind.
void X11Frame::readManager()
{
    const ReplyPointer<xcb_get_selection_owner_reply_t> reply{xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atom(ManagerSelection)), nullptr)};
    const xcb_window_t owner = reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    managerRunning_ = owner != XCB_WINDOW_NONE;
    // Repeated reads under the same owner do not ask for its events again.
    if (managerRunning_ && owner != watchedOwner_) {
        watchOwner(owner);
    }
    const auto check = Property(connection_, root_, atom(SupportingWmCheck), XCB_ATOM_WINDOW, 1);
    // The size is tested first because check[0] exists only then; the long list of supported atoms
    // is fetched only once the check window has confirmed itself.
    offersFrameRequest_ =
        check.size() == 1 &&
        Property(connection_, check[0], atom(SupportingWmCheck), XCB_ATOM_WINDOW, 1) == check &&
        Contains(Property(connection_, root_, atom(Supported), XCB_ATOM_ATOM, 4096),
                 atom(RequestFrameExtents));
}

// Has three outcomes: nothing known without exactly four values, zero margins for values that
// cannot be a frame, and otherwise the margins told.
void X11Frame::readExtents()
{
    const auto values = Property(connection_, window_, atom(FrameExtents), XCB_ATOM_CARDINAL, 4);
    // Any client may set the property, to any values: sides wider or higher than the screen
    // together are no frame at all.
    const auto fits = [](std::uint32_t first, std::uint32_t second, int screen) {
        // Added in 64 bits, since 4294967295 + 1 would wrap to 0 in 32 bits and pass. A screen
        // size never learnt is negative in QSize and counts as 0, so nothing fits.
        return static_cast<std::uint64_t>(first) + second < static_cast<std::uint64_t>(std::max(screen, 0));
    };
    if (values.size() != 4) {
        extents_ = std::nullopt;
        return;
    }
    if (!fits(values[0], values[1], rootSize_.width()) || !fits(values[2], values[3], rootSize_.height())) {
        extents_ = QMargins{};
        return;
    }
    // The property lists left, right, top, bottom, but QMargins takes left, top, right, bottom: 1,
    // 2, 30, 4 becomes (1, 30, 2, 4). The casts cannot overflow, as each side is below the
    // screen's size.
    extents_ = {static_cast<int>(values[0]), static_cast<int>(values[2]), static_cast<int>(values[1]),
                static_cast<int>(values[3])};
}

void X11Frame::readState()
{
    const auto states = Property(connection_, window_, atom(WmState), XCB_ATOM_ATOM, 32);
    heldByManager_ = Contains(states, atom(MaximizedHorz)) || Contains(states, atom(MaximizedVert)) ||
                     Contains(states, atom(FullScreen)) || Contains(states, atom(Hidden));
}

// Hears of the end of the manager's selection window, keeping whatever else this connection has
// asked to hear of it.
void X11Frame::watchOwner(xcb_window_t owner)
{
    const ReplyPointer<xcb_get_window_attributes_reply_t> attributes{
        xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, owner), nullptr)};
    // The owner may have vanished meanwhile. watchedOwner_ then stays as it was, so the next
    // readManager() tries again.
    if (!attributes) {
        return;
    }
    // Setting a mask replaces this connection's earlier one on that window, hence the union with
    // your_event_mask.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, owner, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    watchedOwner_ = owner;
}

// Only sends the request. An answer arrives later as a change of _NET_FRAME_EXTENTS, which
// nativeEventFilter() turns into reported().
bool X11Frame::requestExtents()
{
    if (!managerRunning_ || !offersFrameRequest_) {
        return false;
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window_;
    message.type = atom(RequestFrameExtents);
    // The manager holds the redirect mask on the root, so a message sent there with these masks
    // reaches it.
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    return true;
}

void X11Frame::boundOnServer(int width, int height)
{
    if (serverSize_.width() <= width && serverSize_.height() <= height) {
        return;
    }
    // Each side can only shrink, and not below 1: a window of 3000 x 400 bounded to 1920 x 1080
    // becomes 1920 x 400. serverSize_ follows when the configure event comes.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(std::clamp(width, 1, serverSize_.width())),
                                    static_cast<std::uint32_t>(std::clamp(height, 1, serverSize_.height()))};
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, values);
    xcb_flush(connection_);
}

void X11Frame::report()
{
    // Starting a pending timer restarts it, so several calls in one batch of events end in a
    // single reported().
    report_.start();
}

bool X11Frame::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client with SendEvent; masking it off treats those
    // like the server's own.
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == window_ && notify->atom == atom(FrameExtents)) {
            // A manager that has just started tells the frame before anything else.
            readManager();
            readExtents();
            report();
        } else if (notify->window == window_ && notify->atom == atom(WmState)) {
            // Not reported: heldByManager() gives the new state to whoever asks next.
            readState();
        } else if (notify->window == root_ &&
                   (notify->atom == atom(SupportingWmCheck) || notify->atom == atom(Supported))) {
            readManager();
            report();
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        if (notify->window == window_) {
            serverSize_ = {notify->width, notify->height};
            Q_EMIT configured();
        } else if (notify->window == root_) {
            rootSize_ = {notify->width, notify->height};
        }
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        if (watchedOwner_ != XCB_WINDOW_NONE && notify->window == watchedOwner_) {
            // Cleared before the read, because a new manager may get the same window id and
            // readManager() would then take it for one already watched.
            watchedOwner_ = XCB_WINDOW_NONE;
            readManager();
            report();
        } else if (notify->window == window_) {
            // Deferred so that receivers of windowDestroyed() do not run inside the filter, while
            // the toolkit has yet to handle this event.
            destroyed_.start();
        }
        break;
    }
    default:
        break;
    }
    // False lets the toolkit process the event as well; the filter only listens.
    return false;
}

}  // namespace platform
