#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>
#include <vector>

namespace platform {

// A frame as a window manager, or any other client, has reported it, as far as it can be one:
// none where a side is negative or the frame is at least as wide or as high as the desktop
// (`desktop`, in the same pixels; an empty desktop bounds it by the toolkit's largest size only).
[[nodiscard]] QMargins PlausibleFrame(QMargins frame, QSize desktop);

// Where a new top-level window goes, in client coordinates, so that inside the frame the window
// manager reports it has the given outer size and is centred on an area (the whole desktop);
// where that size does not fit the area, it takes as much of it as there is, wholly inside. The
// outer size is in the toolkit's pixels; the area and the frames are in device pixels, where the
// window must fit to the pixel, and the client geometry asked for is in the toolkit's pixels again,
// as near the wanted one as the device pixel ratio allows without going past the area's edges.
// A manager may report its frame before or after the window appears, more than once, and late:
// each report is followed until somebody else (the user, the manager) moves or resizes the window,
// which from then on stays where they put it.
class FramePlacement {
public:
    FramePlacement(QSize outerSize, QRect area, qreal devicePixelRatio = 1);

    // The client geometry to ask for now that the frame is reported as `frame`; none once the
    // window is left alone.
    [[nodiscard]] std::optional<QRect> follow(QMargins frame);

    // The window's client geometry is now `client`. A place or size this placement never asked
    // for was somebody else's doing: the window is left alone from then on. The position and the
    // size are judged apart, since a move and a resize may be reported one after the other.
    void observe(const QRect& client);

    // Leaves the window alone from now on.
    void letGo() { following_ = false; }

    [[nodiscard]] bool following() const { return following_; }

private:
    [[nodiscard]] QRect clientFor(QMargins reported) const;

    QSize outerSize_;
    QRect area_;
    qreal ratio_;
    std::vector<QPoint> askedPositions_;
    std::vector<QSize> askedSizes_;
    bool following_ = true;
};

}  // namespace platform
