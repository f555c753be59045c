#include "canvas.h"

#include "container.h"
#include "paint_box.h"

#include <QPainter>

#include <cstdlib>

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
    const QColor color = penColor_.resolve();
    owner_.parent()->drawOnImage(owner_.bounds() & reach, [&](QPainter& painter) {
        // At one device pixel per pixel a cosmetic pen gives the classic one-pixel line; on a
        // scaled screen the line is as wide as a scaled pixel and centred on it, so it stays sharp.
        const bool scaled = painter.device()->devicePixelRatioF() != 1.0;
        // Qt draws both end pixels with a square cap; the end pixel is then clipped away, since
        // a flat cap would drop whichever end pixel comes last in Qt's own drawing direction.
        QPen pen{color};
        pen.setWidth(1);
        pen.setCapStyle(Qt::SquareCap);
        pen.setCosmetic(!scaled);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setClipRegion(painter.clipRegion() - QRect{to + origin, QSize{1, 1}});
        painter.translate(origin);
        if (scaled) {
            painter.translate(0.5, 0.5);
        }
        painter.drawLine(from, to);
        return reach;
    });
}

}  // namespace platform
