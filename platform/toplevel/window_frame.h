#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

#include <functional>
#include <memory>

class QWindow;

namespace platform {

// The frame the window manager draws around one top-level window, as the manager reports it at
// this moment. On X11 that is the window's _NET_FRAME_EXTENTS, read afresh on every question,
// since the toolkit's own copy may still be the one from before a change, and none while no
// manager owns the screen's WM_S<n> selection, since a manager that has gone leaves its last
// report behind; elsewhere, or with a manager that does not report it, it is the frame the
// toolkit has found.
class WindowFrame : public QObject {
public:
    explicit WindowFrame(QWindow* window);
    ~WindowFrame() override;

    [[nodiscard]] QMargins margins() const;

    // Asks the running manager to report the frame it draws, or would draw, around the window;
    // the answer comes as a report. False, and nothing asked, when no running manager offers that.
    bool askForFrame();

    // Makes the window no larger than `size` on the display server, where the toolkit's idea of
    // its size may lag behind what another client did to it.
    void boundOnServer(QSize size) const;

    // Whether the manager has the window maximised, full screen or hidden, so that its size and
    // place are the manager's.
    [[nodiscard]] bool heldByManager() const;

    // Runs, from the event loop, each time the manager reports a frame, new or not, and when the
    // manager goes away.
    std::function<void()> onReport;
    // Runs, from the event loop, when somebody else has destroyed the window on the server.
    std::function<void()> onDestroyed;

private:
    class X11;

    QWindow* window_;
    std::unique_ptr<X11> x11_;
};

}  // namespace platform
