/*
 * Draws a double bevel over the container's background: Frame3D() shrinks the rectangle it is
 * given, so the second call lands one pixel further in.
 */
#include "panel.h"

#include <QPainter>

namespace platform {

namespace {

// Highlight on the top and left edges, shadow on the bottom and right ones.
void Frame3D(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight)
{
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, topLeft);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), topLeft);
    // Drawn after the top and left edges, so bottomRight takes the top-right and bottom-left
    // corners.
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, bottomRight);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), bottomRight);
    rect.adjust(1, 1, -1, -1);
}

}  // namespace

Panel::Panel(QWidget* parent) : Container{parent}
{
}

void Panel::paintBackground(QPainter& painter, const QRect& rect)
{
    Container::paintBackground(painter, rect);
    const QColor highlight = colors::clBtnHighlight.resolve();
    const QColor shadow = colors::clBtnShadow.resolve();
    // The whole panel, not the part being repainted, so that a partial repaint keeps the bevel at
    // the panel's edges.
    QRect bevel = this->rect();
    Frame3D(painter, bevel, highlight, shadow);
    Frame3D(painter, bevel, shadow, highlight);
}

}  // namespace platform
