#include "panel.h"

#include <QPainter>

namespace platform {

namespace {

// Highlight on the top and left edges, shadow on the bottom and right ones, each filled on the
// device pixels of its part of `within`.
void Frame3D(QPainter& painter, const QRect& within, const DeviceGrid& grid, QRect& rect,
             const QColor& topLeft, const QColor& bottomRight)
{
    const auto fill = [&](const QRect& edge, const QColor& color) {
        if (const QRect part = edge & within; !part.isEmpty()) {
            painter.fillRect(grid.pixels(part), color);
        }
    };
    fill({rect.left(), rect.top(), rect.width(), 1}, topLeft);
    fill({rect.left(), rect.top(), 1, rect.height()}, topLeft);
    fill({rect.left(), rect.bottom(), rect.width(), 1}, bottomRight);
    fill({rect.right(), rect.top(), 1, rect.height()}, bottomRight);
    rect.adjust(1, 1, -1, -1);
}

}  // namespace

Panel::Panel(QWidget* parent) : Container{parent}
{
}

void Panel::paintFaceEdges(QPainter& painter, const QRect& rect, const DeviceGrid& grid) const
{
    const QColor highlight = colors::clBtnHighlight.resolve();
    const QColor shadow = colors::clBtnShadow.resolve();
    QRect bevel = this->rect();
    Frame3D(painter, rect, grid, bevel, highlight, shadow);
    Frame3D(painter, rect, grid, bevel, shadow, highlight);
}

}  // namespace platform
