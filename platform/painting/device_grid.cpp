#include "device_grid.h"

#include <cmath>

namespace platform {

DeviceGrid::DeviceGrid(qreal ratio, QPoint origin, QSize size) : ratio_{ratio}, origin_{origin}, size_{size}
{
}

int DeviceGrid::edgeX(int x) const
{
    return qRound((origin_.x() + x) * ratio_) - qRound(origin_.x() * ratio_);
}

int DeviceGrid::edgeY(int y) const
{
    return qRound((origin_.y() + y) * ratio_) - qRound(origin_.y() * ratio_);
}

QSize DeviceGrid::pixelSize() const
{
    return {edgeX(size_.width()), edgeY(size_.height())};
}

QRect DeviceGrid::pixels(const QRect& rect) const
{
    const QRect normal = rect.normalized();
    if (ratio_ == 1) {
        return normal;
    }
    return QRect{
        QPoint{edgeX(normal.left()), edgeY(normal.top())},
        QPoint{edgeX(normal.left() + normal.width()) - 1, edgeY(normal.top() + normal.height()) - 1}};
}

QRegion DeviceGrid::pixels(const QRegion& region) const
{
    QRegion result;
    for (const QRect& rect : region) {
        result += pixels(rect);
    }
    return result;
}

QTransform DeviceGrid::toPicture() const
{
    // The fraction of a device pixel by which the window's pixel grid, scaled, misses the
    // picture's corner.
    const qreal shiftX = origin_.x() * ratio_ - qRound(origin_.x() * ratio_);
    const qreal shiftY = origin_.y() * ratio_ - qRound(origin_.y() * ratio_);
    return {ratio_, 0, 0, ratio_, shiftX, shiftY};
}

QTransform DeviceGrid::pictureTo(qreal targetRatio, QPointF targetCorner) const
{
    if (targetRatio == ratio_) {
        // Only a shift: onto whole device pixels on the screen, where the corner lies where the
        // grid put it; by however much elsewhere.
        const QPointF shift = targetCorner - toPicture().map(QPointF{0, 0});
        const auto snapped = [](qreal value) {
            return std::abs(value - std::round(value)) < 1e-6 ? std::round(value) : value;
        };
        return QTransform::fromTranslate(snapped(shift.x()), snapped(shift.y()));
    }
    const QTransform fromPicture = toPicture().inverted();
    return fromPicture * QTransform{targetRatio, 0, 0, targetRatio, targetCorner.x(), targetCorner.y()};
}

}  // namespace platform
