/*
 * Registers a control with its parent for its lifetime and has the parent repaint what its changes
 * touch. The parent is used unchecked: it must be non-null and still exist when the control is
 * destroyed.
 */
#include "graphic_control.h"

#include "container.h"

namespace platform {

GraphicControl::GraphicControl(Container* parent) : parent_{parent}
{
    parent_->addGraphicControl(this);
}

GraphicControl::~GraphicControl()
{
    parent_->removeGraphicControl(this);
}

void GraphicControl::setBounds(const QRect& bounds)
{
    if (bounds == bounds_) {
        return;
    }
    const QRect old = bounds_;
    bounds_ = bounds;
    if (visible_) {
        parent_->invalidateRect(old);
        parent_->invalidateRect(bounds_);
    }
}

void GraphicControl::setVisible(bool visible)
{
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    // Hiding needs this repaint as much as showing, so visible_ is not tested here.
    parent_->invalidateRect(bounds_);
}

void GraphicControl::invalidate()
{
    if (visible_) {
        parent_->invalidateRect(bounds_);
    }
}

}  // namespace platform
