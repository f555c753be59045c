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
    const QColor color = penColor_.resolve();
    owner_.parent()->drawOnImage(owner_.bounds(), [&](QPainter& painter) {
        QPen pen{color};
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        pen.setCosmetic(painter.device()->devicePixelRatioF() == 1.0);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.translate(origin);
        painter.drawLine(from, to);
        return QRect{from, to}.normalized().translated(origin).adjusted(-1, -1, 1, 1);
    });
}

}  // namespace platform
