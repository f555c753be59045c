/*
 * Keeps two images, the canvas that callers draw on and the shown one that paint() draws; drawing
 * on the canvas takes effect only once canvasChanged() or setTransparent() derives the shown image
 * again.
 */
#include "picture.h"

#include "container.h"

#include <QPainter>

namespace platform {

QImage WithBottomLeftTransparent(const QImage& image)
{
    if (image.isNull()) {
        return image;
    }
    QImage result = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb key = result.pixel(0, result.height() - 1);
    // The mask is clear where a pixel equals the key and opaque elsewhere.
    result.setAlphaChannel(result.createMaskFromColor(key, Qt::MaskOutColor));
    return result;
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
    invalidate();
}

void Picture::paint(QPainter& painter) const
{
    if (!shown_.isNull()) {
        painter.drawImage(QPoint{0, 0}, shown_);
    }
}

}  // namespace platform
