#include "frame_placement.h"

#include <algorithm>

namespace platform {

namespace {

template <typename T> bool Contains(const std::vector<T>& values, const T& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

}  // namespace

FramePlacement::FramePlacement(QSize outerSize, QRect desktop) : outerSize_{outerSize}, desktop_{desktop}
{
}

QRect FramePlacement::clientFor(QMargins frame) const
{
    const int left = std::max(0, (desktop_.width() - outerSize_.width()) / 2);
    const int top = std::max(0, (desktop_.height() - outerSize_.height()) / 2);
    const QSize client = QSize{outerSize_.width() - frame.left() - frame.right(),
                               outerSize_.height() - frame.top() - frame.bottom()}
                             .expandedTo({1, 1});
    return {desktop_.topLeft() + QPoint{left + frame.left(), top + frame.top()}, client};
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
    if (!Contains(askedPositions_, client.topLeft()) || !Contains(askedSizes_, client.size())) {
        following_ = false;
    }
}

}  // namespace platform
