#include "canvas.h"

#include "container.h"
#include "paint_box.h"

#include <QPainter>
#include <QtMath>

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
    const QRect drawable = owner_.bounds() & reach & owner_.container()->rect();
    if (drawable.isEmpty()) {
        return;
    }
    const QColor color = penColor_.resolve();
    // Qt draws both end pixels with a square cap; the end pixel is kept as it was, since a flat
    // cap would drop whichever end pixel comes last in Qt's own drawing direction.
    const QRect endPixel{to + origin, QSize{1, 1}};
    owner_.container()->drawOnImage(drawable, endPixel, reach, [color, from, to, origin](QPainter& painter) {
        // At one device pixel per pixel a cosmetic pen gives the classic one-pixel line. Scaled
        // up, the line is as wide as a scaled pixel and runs through the centres of its pixels,
        // so it stays sharp. Scaled down, it stays one device pixel wide and runs between the
        // device pixels that show its end points, so it does not break up.
        const QTransform toDevice = painter.transform();
        const qreal scale = toDevice.m11();
        QPen pen{QBrush{color}, 1, Qt::SolidLine, Qt::SquareCap};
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
    });
}

}  // namespace platform
