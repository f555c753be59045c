#pragma once

#include <QMargins>
#include <QObject>
#include <QSize>

#include <optional>

class QWindow;

namespace platform {

class X11Frame;

// The frame the window manager draws around one top-level window, as the manager last reported
// it, in device pixels. On X11 that is the window's _NET_FRAME_EXTENTS (see X11Frame), and none
// while no manager runs; elsewhere, or with a manager that does not report it, it is the frame
// the toolkit has found.
class WindowFrame : public QObject {
    Q_OBJECT

public:
    explicit WindowFrame(QWindow* window);
    ~WindowFrame() override;

    [[nodiscard]] QMargins margins() const;

    // Asks the running manager to report the frame it draws, or would draw, around the window;
    // the answer comes as a report. False, and nothing asked, when no running manager offers that.
    bool askForFrame();

    // Makes the window no larger than `size` (device pixels) on the display server, where the
    // toolkit's idea of its size may lag behind what another client did to it.
    void boundOnServer(QSize size);

    // The window's size on the display server (device pixels), where it is known apart from the
    // toolkit's, which takes the size asked for at once.
    [[nodiscard]] std::optional<QSize> serverSize() const;

    // Whether the manager has the window maximised, full screen or hidden, so that its size and
    // place are the manager's.
    [[nodiscard]] bool heldByManager() const;

Q_SIGNALS:
    // From the event loop, each time the manager reports a frame, new or not, and when a manager
    // comes or goes.
    void reported();
    // From the event loop, when somebody else has destroyed the window on the server.
    void windowDestroyed();
    // The display server has told the window's geometry.
    void configured();

private:
    QWindow* window_;
    X11Frame* x11_ = nullptr;
};

}  // namespace platform
