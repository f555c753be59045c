#pragma once

#include <QMargins>
#include <QObject>

#include <functional>
#include <memory>

class QWindow;

namespace platform {

// The frame the window manager draws around one top-level window, as the manager reports it at
// this moment. On X11 that is the window's _NET_FRAME_EXTENTS, read afresh on every question,
// since the toolkit's own copy may still be the one from before a change; elsewhere, or with a
// manager that does not report it, it is the frame the toolkit has found.
class WindowFrame : public QObject {
public:
    explicit WindowFrame(QWindow* window);
    ~WindowFrame() override;

    [[nodiscard]] QMargins margins() const;

    // Before the window is first mapped: asks the manager for the frame it is going to draw and
    // waits a moment for the answer. Returns at once when no running manager offers that.
    void requestBeforeMapping();

    // Whether the manager has the window maximised, full screen or hidden, so that its size and
    // place are the manager's.
    [[nodiscard]] bool heldByManager() const;

    // Runs, from the event loop, each time the manager reports a frame, new or not.
    std::function<void()> onReport;

private:
    class X11;

    QWindow* window_;
    std::unique_ptr<X11> x11_;
};

}  // namespace platform
