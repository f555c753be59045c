/*
 * Turns each reported frame into a client rectangle and remembers every one handed out, so that a
 * geometry seen later can be told from one somebody else chose. Once following_ is false, nothing
 * sets it again.
 */
#include "frame_placement.h"

#include <algorithm>

namespace platform {

namespace {

template <typename T> bool Contains(const std::vector<T>& values, const T& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

FramePlacement::FramePlacement(QSize outerSize, QRect area) : outerSize_{outerSize}, area_{area}
{
}

QRect FramePlacement::clientFor(QMargins frame) const
{
    // No area known (no screen): the window keeps its size, at the area's corner.
    const QSize outer = area_.isEmpty() ? outerSize_ : outerSize_.boundedTo(area_.size());
    // In an area 1000 wide, an outer width of 800 gives left 100; with 4-pixel side frames the
    // client starts at 104 and is 792 wide.
    const int left = std::max(0, (area_.width() - outer.width()) / 2);
    const int top = std::max(0, (area_.height() - outer.height()) / 2);
    const QSize client =
        QSize{outer.width() - frame.left() - frame.right(), outer.height() - frame.top() - frame.bottom()}
            .expandedTo({1, 1});
    return {area_.topLeft() + QPoint{left + frame.left(), top + frame.top()}, client};
}

std::optional<QRect> FramePlacement::follow(QMargins frame)
{
    if (!following_) {
        return std::nullopt;
    }
    const QRect client = clientFor(frame);
    askedPositions_.push_back(client.topLeft());
    askedSizes_.push_back(client.size());
    return client;
}

void FramePlacement::observe(const QRect& client)
{
    // Earlier requests count too, not just the latest, since a report may arrive after a newer
    // request.
    if (!Contains(askedPositions_, client.topLeft()) || !Contains(askedSizes_, client.size())) {
        following_ = false;
    }
}

}  // namespace platform
