/*
 * Computes the client geometry that centres a window and its frame on an area. Each follow()
 * answers a frame with such a geometry and remembers it, and observe() checks the window's actual
 * geometry against everything remembered. The first mismatch, or letGo(), stops the following for
 * good.
 */
#include "frame_placement.h"

#include "device_pixels.h"

#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

template <typename T> bool Contains(const std::vector<T>& values, const T& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

QMargins PlausibleFrame(QMargins frame, QSize desktop)
{
    const long long width = desktop.isEmpty() ? QWIDGETSIZE_MAX : desktop.width();
    const long long height = desktop.isEmpty() ? QWIDGETSIZE_MAX : desktop.height();
    const bool negative = frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0;
    // Added in 64 bits, since two reported sides may together exceed an int. At least one pixel
    // must be left for the client: on a desktop 1920 wide, sides of 960 and 960 count as no frame.
    if (negative || static_cast<long long>(frame.left()) + frame.right() >= width ||
        static_cast<long long>(frame.top()) + frame.bottom() >= height) {
        return {};
    }
    return frame;
}

FramePlacement::FramePlacement(QSize outerSize, QRect area, qreal devicePixelRatio)
    : outerSize_{outerSize}, area_{area}, ratio_{UsableRatio(devicePixelRatio)}
{
}

QRect FramePlacement::clientFor(QMargins reported) const
{
    const QMargins frame = PlausibleFrame(reported, area_.size());
    // No area known (no screen): the window keeps its size, at the area's corner. A frame larger
    // than the window is centred with one pixel of client inside it.
    QSize outer =
        QSize{DevicePixels(outerSize_.width(), ratio_), DevicePixels(outerSize_.height(), ratio_)}.expandedTo(
            {frame.left() + frame.right() + 1, frame.top() + frame.bottom() + 1});
    if (!area_.isEmpty()) {
        outer = outer.boundedTo(area_.size());
    }
    const int left = area_.left() + std::max(0, (area_.width() - outer.width()) / 2);
    const int top = area_.top() + std::max(0, (area_.height() - outer.height()) / 2);
    const QPoint client{LogicalFrom(left + frame.left(), ratio_), LogicalFrom(top + frame.top(), ratio_)};
    int width = outer.width() - frame.left() - frame.right();
    int height = outer.height() - frame.top() - frame.bottom();
    // At ratio 2, with an area 100 wide and sides of 1, a full-width window's client starts at
    // device pixel 2 instead of 1; its width of 98 is cut to 97 and becomes 48 toolkit pixels,
    // ending inside.
    if (!area_.isEmpty()) {
        // The toolkit rounds the place and the size on their own: the far edges stay on the area.
        width =
            std::min(width, area_.left() + area_.width() - frame.right() - DevicePixels(client.x(), ratio_));
        height = std::min(height,
                          area_.top() + area_.height() - frame.bottom() - DevicePixels(client.y(), ratio_));
    }
    return {client, QSize{LogicalWithin(width, ratio_), LogicalWithin(height, ratio_)}};
}

std::optional<QRect> FramePlacement::follow(QMargins frame)
{
    if (!following_) {
        return std::nullopt;
    }
    const QRect client = clientFor(frame);
    // Earlier requests stay listed, since the window may still pass through one of them after a
    // newer one is made.
    askedPositions_.push_back(client.topLeft());
    askedSizes_.push_back(client.size());
    return client;
}

void FramePlacement::observe(const QRect& client)
{
    if (!Contains(askedPositions_, client.topLeft()) || !Contains(askedSizes_, client.size())) {
        following_ = false;
    }
}

}  // namespace platform
