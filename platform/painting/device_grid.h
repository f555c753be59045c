#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QTransform>

namespace platform {

// Where a container's own pixels lie among the device pixels of the screen, at any device pixel
// ratio, below 1 and fractional included. Each edge of a rectangle goes to the device pixel edge
// nearest to it, counted from the window's corner, as Qt places widgets and fills rectangles:
// neighbouring rectangles then share their device edge, with no gap and no overlap, and the
// container's picture starts on a whole device pixel.
class DeviceGrid {
public:
    DeviceGrid() = default;
    // `origin` is the container's position in its window, `size` its own size.
    DeviceGrid(qreal ratio, QPoint origin, QSize size);

    [[nodiscard]] qreal ratio() const { return ratio_; }
    [[nodiscard]] QSize size() const { return size_; }

    // The size of the container's picture in device pixels.
    [[nodiscard]] QSize pixelSize() const;

    // The device pixels of the picture that a rectangle of the container's own pixels covers.
    [[nodiscard]] QRect pixels(const QRect& rect) const;
    [[nodiscard]] QRegion pixels(const QRegion& region) const;

    // Maps the container's own pixels onto the picture's device pixels.
    [[nodiscard]] QTransform toPicture() const;

    // Maps the picture's device pixels onto a paint device whose pixel ratio is `targetRatio`
    // and where the container's corner lies at `targetCorner` (in that device's pixels).
    [[nodiscard]] QTransform pictureTo(qreal targetRatio, QPointF targetCorner) const;

    bool operator==(const DeviceGrid&) const = default;

private:
    [[nodiscard]] int edgeX(int x) const;
    [[nodiscard]] int edgeY(int y) const;

    qreal ratio_ = 1;
    QPoint origin_;
    QSize size_;
};

}  // namespace platform
