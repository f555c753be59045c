#include "picture.h"

#include "container.h"

#include <QPainter>

#include <algorithm>

namespace platform {

// The key colour's pixels are cleared one by one: a mask set as the alpha channel would have Qt
// convert it to grey levels, which it does through a colour space and its tables.
QImage WithBottomLeftTransparent(const QImage& image)
{
    if (image.isNull()) {
        return image;
    }
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = result.pixel(0, result.height() - 1);
    for (int y = 0; y < result.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        std::replace(line, line + result.width(), key, qRgba(0, 0, 0, 0));
    }
    return result.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

Picture::Picture(Container* parent) : GraphicControl{parent}
{
    setAccessibleRole(QAccessible::Graphic);
}

void Picture::setTransparent(bool transparent)
{
    transparent_ = transparent;
    prepareShown();
}

QImage& Picture::canvas()
{
    // The size is fixed at first use; a later resize of the control leaves the canvas as it is.
    if (canvas_.isNull()) {
        canvas_ = QImage{width(), height(), QImage::Format_RGB32};
        canvas_.fill(Qt::white);
    }
    return canvas_;
}

void Picture::canvasChanged()
{
    prepareShown();
}

void Picture::prepareShown()
{
    shown_ = transparent_ ? WithBottomLeftTransparent(canvas_) : canvas_;
    look_.reset();
    invalidate();
}

void Picture::paint(QPainter& painter) const
{
    if (!shown_.isNull()) {
        painter.drawImage(QPoint{0, 0}, shown_);
    }
}

// Painted as the container would paint it, under the same scale and the same fraction of a device
// pixel, on its face: only whole device pixels move.
std::optional<GraphicControl::DeviceLook> Picture::deviceLook(const QTransform& toDevice) const
{
    if (width() <= 0 || height() <= 0) {
        return DeviceLook{};
    }
    const std::optional<QColor> face = plainFaceBeneath();
    if (!face) {
        return std::nullopt;
    }
    const QPoint wholeShift = WholeDeviceShift(toDevice);
    const Look look{.size = QSize{width(), height()},
                    .face = *face,
                    .scaleX = toDevice.m11(),
                    .scaleY = toDevice.m22(),
                    .fractionX = toDevice.dx() - wholeShift.x(),
                    .fractionY = toDevice.dy() - wholeShift.y()};
    if (look_ != look) {
        lookPicture_ = paintedOnFace(look.face, toDevice);
        look_ = look;
    }
    return LookOnFace(lookPicture_, toDevice);
}

}  // namespace platform
