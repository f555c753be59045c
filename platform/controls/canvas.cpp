#include "canvas.h"

#include "container.h"
#include "paint_box.h"
#include "platform/painting/line_pixels.h"

#include <QPainter>
#include <QtMath>

#include <cstdlib>
#include <vector>

namespace platform {

void Canvas::lineTo(int x, int y)
{
    const QPoint from = penPos_;
    const QPoint to{x, y};
    penPos_ = to;
    if (from == to) {
        return;
    }
    const QPoint origin = owner_.bounds().topLeft();
    // Every pixel the line can touch, a scaled pixel's overhang included; a segment that lies
    // wholly outside the visible part of the paint box then costs no drawing at all.
    const QRect reach = QRect{from, to}.normalized().translated(origin).adjusted(-1, -1, 1, 1);
    const QRect drawable = owner_.bounds() & reach & owner_.parent()->rect();
    if (drawable.isEmpty()) {
        return;
    }
    const QColor color = penColor_.resolve();
    // Where one device pixel is one pixel, the pixels Qt would set are known from the line's
    // shape alone and are set straight; the end pixel is left as it was. A line that starts or
    // ends off the picture is left to the painter, which may cut it short before drawing it.
    const QRect picture = owner_.parent()->rect();
    const bool onPicture = picture.contains(from + origin) && picture.contains(to + origin);
    if (const std::vector<QPoint>* shape =
            onPicture && color.alpha() == 255 ? LinePixels(to - from) : nullptr) {
        std::vector<QPoint> pixels;
        pixels.reserve(shape->size());
        const QPoint start = from + origin;
        for (const QPoint& offset : *shape) {
            if (start + offset != to + origin) {
                pixels.push_back(start + offset);
            }
        }
        if (owner_.parent()->setPixelsOnImage(drawable, pixels, color.rgba(), reach)) {
            return;
        }
    }
    // Qt draws both end pixels with a square cap; the end pixel is kept as it was, since a flat
    // cap would drop whichever end pixel comes last in Qt's own drawing direction.
    const QRect endPixel{to + origin, QSize{1, 1}};
    owner_.parent()->drawOnImage(drawable, endPixel, [&](QPainter& painter) {
        // At one device pixel per pixel a cosmetic pen gives the classic one-pixel line. Scaled
        // up, the line is as wide as a scaled pixel and runs through the centres of its pixels,
        // so it stays sharp. Scaled down, it stays one device pixel wide and runs between the
        // device pixels that show its end points, so it does not break up.
        const QTransform toDevice = painter.transform();
        const qreal scale = toDevice.m11();
        QPen pen{color};
        pen.setWidth(1);
        pen.setCapStyle(Qt::SquareCap);
        pen.setCosmetic(scale <= 1.0);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        if (scale < 1.0) {
            const auto devicePixel = [&](QPoint point) {
                const QPointF centre = toDevice.map(QPointF{point + origin} + QPointF{0.5, 0.5});
                return QPoint{qFloor(centre.x()), qFloor(centre.y())};
            };
            painter.resetTransform();
            painter.drawLine(devicePixel(from), devicePixel(to));
        } else {
            painter.translate(origin);
            if (scale > 1.0) {
                painter.translate(0.5, 0.5);
            }
            painter.drawLine(from, to);
        }
        return reach;
    });
}

}  // namespace platform
