#include "graphic_control.h"

#include "container.h"
#include "platform/painting/rect_area.h"

namespace platform {

GraphicControl::GraphicControl(Container* parent) : parent_{parent}
{
    parent_->addGraphicControl(this);
}

GraphicControl::~GraphicControl()
{
    parent_->removeGraphicControl(this);
}

void GraphicControl::tellAssistiveTechnology(QAccessible::Event event)
{
    if (QAccessible::isActive() && accessibleRole_ != QAccessible::NoRole) {
        QAccessibleEvent notice{this, event};
        QAccessible::updateAccessibility(&notice);
    }
}

void GraphicControl::setBounds(const QRect& bounds)
{
    if (bounds == bounds_) {
        return;
    }
    const QRect old = bounds_;
    bounds_ = bounds;
    if (visible_) {
        // A control moved along one axis by less than its size, or grown, leaves one rectangle
        // to repaint: the two rectangles' union covers no more than the two do.
        const QRect united = old | bounds_;
        if (AreaOf(united) == AreaOf(old) + AreaOf(bounds_) - AreaOf(old & bounds_)) {
            parent_->invalidateRect(united);
        } else {
            parent_->invalidateRegion(QRegion{old} + bounds_);
        }
    }
    tellAssistiveTechnology(QAccessible::LocationChanged);
}

void GraphicControl::setAccessibleDescription(const QString& description)
{
    if (description == accessibleDescription_) {
        return;
    }
    accessibleDescription_ = description;
    tellAssistiveTechnology(QAccessible::DescriptionChanged);
}

void GraphicControl::setVisible(bool visible)
{
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    parent_->invalidateRect(bounds_);
    tellAssistiveTechnology(visible_ ? QAccessible::ObjectShow : QAccessible::ObjectHide);
}

void GraphicControl::setAccessibleName(const QString& name)
{
    if (name == accessibleName_) {
        return;
    }
    accessibleName_ = name;
    tellAssistiveTechnology(QAccessible::NameChanged);
}

void GraphicControl::invalidate()
{
    if (visible_) {
        parent_->invalidateRect(bounds_);
    }
}

}  // namespace platform
