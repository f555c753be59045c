#include "shape.h"

#include <QPainter>

namespace platform {

Shape::Shape(Container* parent) : GraphicControl{parent}
{
}

void Shape::paint(QPainter& painter) const
{
    QPen pen{pen_.resolve()};
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setBrush(brush_ ? QBrush{brush_->resolve()} : QBrush{Qt::NoBrush});
    // The outline runs along the outermost pixels of the control.
    const QRect outline{0, 0, width() - 1, height() - 1};
    if (kind_ == Kind::Rectangle) {
        painter.drawRect(outline);
    } else {
        painter.drawEllipse(outline);
    }
}

}  // namespace platform
