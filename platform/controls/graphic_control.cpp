/*
 * Ties a graphic control, a QObject with no window of its own, to the container it is drawn in. A
 * change of bounds or visibility only marks the affected part of the container for repainting; the
 * drawing comes later. The setters return early on an unchanged value and store a new one before
 * telling assistive technology, so that a query it makes in reply meets the new state.
 * paintedOnFace() and LookOnFace() work as a pair: one renders the control over a plain colour,
 * the other places that picture in device pixels.
 */
#include "graphic_control.h"

#include "container.h"
#include "graphic_host.h"

#include <QImage>
#include <QMetaMethod>
#include <QPainter>
#include <QTransform>

#include <cmath>

namespace platform {

namespace {

// How many pixels a rectangle holds: none when it is empty.
long long AreaOf(const QRect& rect)
{
    // Widening before the multiplication keeps a large area from overflowing int. Bounds that
    // don't overlap reach here as an empty rectangle and must count 0.
    return rect.isEmpty() ? 0LL : static_cast<long long>(rect.width()) * rect.height();
}

}  // namespace

GraphicControl::GraphicControl(Container* container) : QObject{container}, container_{container}
{
    container_->graphicHost().add(this);
}

GraphicControl::~GraphicControl()
{
    // The host belongs to the container, so a control must be destroyed while the container's
    // members still exist.
    GraphicHost& host = container_->graphicHost();
    host.remove(this);
    if (!host.isClosing()) {
        invalidate();
    }
}

void GraphicControl::tellAssistiveTechnology(QAccessible::Event event)
{
    if (QAccessible::isActive() && accessibleRole_ != QAccessible::NoRole) {
        QAccessibleEvent notice{this, event};
        QAccessible::updateAccessibility(&notice);
    }
}

// A control painted before this one would show through it, or under the edges of its fill.
std::optional<QColor> GraphicControl::plainFaceBeneath() const
{
    for (const GraphicControl* control : container_->graphicControls()) {
        if (control == this) {
            break;
        }
        if (control->isVisible() && control->bounds().intersects(bounds_)) {
            return std::nullopt;
        }
    }
    return container_->plainFaceUnder(bounds_);
}

namespace {

constexpr int kFaceLookMargin = 2;

}  // namespace

QPoint GraphicControl::WholeDeviceShift(const QTransform& toDevice)
{
    // Rounding down, not towards zero, keeps the remainder from 0 up to 1 for negative shifts too:
    // -0.5 gives -1 and leaves 0.5.
    return {static_cast<int>(std::floor(toDevice.dx())), static_cast<int>(std::floor(toDevice.dy()))};
}

QImage GraphicControl::paintedOnFace(const QColor& face, const QTransform& toDevice) const
{
    const QPoint wholeShift = WholeDeviceShift(toDevice);
    const qreal scaleX = toDevice.m11();
    const qreal scaleY = toDevice.m22();
    // The extra pixel takes in the fractional shift. At scale 1.5 a width of 15 needs 23 pixels,
    // and 28 with both margins and that pixel.
    const QSize pixels{static_cast<int>(std::ceil(scaleX * width())) + 2 * kFaceLookMargin + 1,
                       static_cast<int>(std::ceil(scaleY * height())) + 2 * kFaceLookMargin + 1};
    QImage picture{pixels, QImage::Format_RGB32};
    picture.fill(face);
    QPainter painter{&picture};
    painter.setTransform({scaleX, 0, 0, scaleY, toDevice.dx() - wholeShift.x() + kFaceLookMargin,
                          toDevice.dy() - wholeShift.y() + kFaceLookMargin});
    paint(painter);
    return picture;
}

GraphicControl::DeviceLook GraphicControl::LookOnFace(const QImage& picture, const QTransform& toDevice)
{
    // The look points at the picture, which must outlive it. With dx 10.5 the control was painted
    // at 2.5, so the picture goes at 8.
    return DeviceLook{&picture, WholeDeviceShift(toDevice) - QPoint{kFaceLookMargin, kFaceLookMargin}};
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
        // A 10 by 10 control moved right by 4 gives 140 on both sides; moved diagonally by 4 it
        // gives 196 against 164, so two rectangles are marked.
        if (AreaOf(united) == AreaOf(old) + AreaOf(bounds_) - AreaOf(old & bounds_)) {
            container_->invalidateRect(united);
        } else {
            container_->invalidateRegion(QRegion{old} + bounds_);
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
    // invalidate() would skip a control just hidden, whose old place still needs repainting.
    container_->invalidateRect(bounds_);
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
        container_->invalidateRect(bounds_);
    }
}

bool GraphicControl::takesClicks() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&GraphicControl::clicked));
}

void GraphicControl::click()
{
    Q_EMIT clicked();
}

void GraphicControl::movePointer(QPoint position)
{
    Q_EMIT pointerMoved(position);
}

}  // namespace platform
