#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QObject>
#include <QSize>
#include <QTimer>

#include <cstdint>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

// What the window manager tells of one top-level window on X11, kept up to date from the events
// the toolkit receives on its own connection: the window's _NET_FRAME_EXTENTS, its _NET_WM_STATE,
// its size on the server and whether a manager owns the screen's WM_S<n> selection at all (a
// manager that has gone leaves its last report behind). The server is asked when one of these
// changes, never when the window is merely moved or resized.
class X11Frame : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT

public:
    X11Frame(xcb_connection_t* connection, xcb_window_t window, QObject* parent);
    ~X11Frame() override;

    X11Frame(const X11Frame&) = delete;
    X11Frame& operator=(const X11Frame&) = delete;

    // Left, top, right, bottom, in the server's pixels: none while no manager runs or when the
    // frame told is at least as wide or as high as the screen; nothing known while the running
    // manager tells no frame.
    [[nodiscard]] std::optional<QMargins> extents() const { return managerRunning_ ? extents_ : QMargins{}; }
    [[nodiscard]] bool managerRunning() const { return managerRunning_; }
    // Maximised, full screen or hidden by the running manager.
    [[nodiscard]] bool heldByManager() const { return managerRunning_ && heldByManager_; }

    // The window's size on the server, as it last told.
    [[nodiscard]] QSize serverSize() const { return serverSize_; }

    // Asks the running manager to report the frame it draws, or would draw, around the window;
    // false, and nothing asked, when it does not offer that.
    bool requestExtents();

    // Brings the window on the server down to `width` x `height` where it is larger there.
    void boundOnServer(int width, int height);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

Q_SIGNALS:
    // From the event loop, once the events that came with it are handled: the manager has told a
    // frame, new or not, or a manager has come or gone.
    void reported();
    // Somebody else has destroyed the window on the server.
    void windowDestroyed();
    // The server has told the window's geometry, new or not.
    void configured();

private:
    enum Atom {
        FrameExtents,
        RequestFrameExtents,
        Supported,
        SupportingWmCheck,
        WmState,
        MaximizedHorz,
        MaximizedVert,
        FullScreen,
        Hidden,
        ManagerSelection,
        AtomCount
    };

    [[nodiscard]] xcb_atom_t atom(Atom which) const { return atoms_[which]; }
    void readManager();
    void readExtents();
    void readState();
    void watchOwner(xcb_window_t owner);
    void report();

    xcb_connection_t* connection_;
    xcb_window_t window_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    QSize rootSize_;
    QSize serverSize_;
    std::vector<xcb_atom_t> atoms_;
    std::optional<QMargins> extents_;
    bool managerRunning_ = false;
    bool offersFrameRequest_ = false;
    bool heldByManager_ = false;
    xcb_window_t watchedOwner_ = XCB_WINDOW_NONE;
    // Coalesces what comes together, and hands it on after the toolkit has taken in the rest.
    QTimer report_;
    QTimer destroyed_;
};

}  // namespace platform
