/*
 * Keeps a picture of the widget's background and graphic controls in image_ and copies it to the
 * screen in each paint event. Changes go through stale_: invalidateRect adds an area and schedules
 * a paint, and renderStale redraws it and takes it off again. drawOnImage bypasses this and puts
 * pixels straight into the picture, where they last until their area is next rendered. Mouse
 * events go to the topmost control under the pointer, or to the one holding the left button's
 * capture.
 */
#include "container.h"

#include "accessibility.h"
#include "graphic_control.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>

namespace platform {

Container::Container(QWidget* parent) : QWidget{parent}, color_{colors::clBtnFace}
{
    // Its graphic controls reach assistive technology through the container's accessible object.
    InstallAccessibleObjects();
    // Every pixel comes from the image, so Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, Qt sends moves only while a button is down, and neither the cursor nor
    // onMouseMove would follow a hovering mouse.
    setMouseTracking(true);
}

// The container owns its graphic controls, as a widget owns its children.
Container::~Container()
{
    // Windowed children are deleted later, by QWidget's destructor, when the members used by
    // eventFilter are gone; hence the filters come off first. The flag stops removeGraphicControl
    // from scheduling paints meanwhile.
    destroying_ = true;
    for (QObject* child : children()) {
        child->removeEventFilter(this);
    }
    // The loop relies on each deletion taking the control off controls_, which is what
    // removeGraphicControl does.
    while (!controls_.empty()) {
        delete controls_.back();
    }
}

void Container::setColor(Color color)
{
    color_ = color;
    invalidateRect(rect());
}

void Container::addGraphicControl(GraphicControl* control)
{
    // The order of the list is the stacking order: renderStale paints it front to back, so later
    // controls cover earlier ones, and graphicControlAt searches it from the back.
    controls_.push_back(control);
}

void Container::removeGraphicControl(GraphicControl* control)
{
    std::erase(controls_, control);
    // A control removed between press and release must not be reached by the next mouse event;
    // with both pointers cleared, the release clicks nothing.
    if (captured_ == control) {
        captured_ = nullptr;
    }
    if (pressed_ == control) {
        pressed_ = nullptr;
    }
    if (!destroying_ && control->isVisible()) {
        invalidateRect(control->bounds());
    }
}

void Container::invalidateRect(const QRect& rect)
{
    // Parts outside the container never get painted; keeping them would only grow the region.
    const QRect visible = rect & this->rect();
    if (visible.isEmpty()) {
        return;
    }
    stale_ += visible;
    update(visible);
}

QRegion Container::uncoveredByChildren(const QRect& rect) const
{
    QRegion region{rect};
    for (const QObject* child : children()) {
        const auto* widget = qobject_cast<const QWidget*>(child);
        // Dialogs and other windows may be children without covering anything here. isVisibleTo
        // also counts children that would show if the container did, so the result holds while it
        // is still hidden.
        if (widget != nullptr && !widget->isWindow() && widget->isVisibleTo(this)) {
            region -= widget->geometry();
        }
    }
    return region;
}

void Container::drawOnImage(const QRect& clip, const std::function<QRect(QPainter&)>& draw)
{
    ensureImage();
    const QRegion allowed = uncoveredByChildren(clip & rect());
    if (allowed.isEmpty()) {
        return;
    }
    QRect touched;
    {
        QPainter painter{&image_};
        painter.setClipRegion(allowed);
        touched = draw(painter);
    }
    // `draw` reports what it may have touched; cutting that to the allowed area keeps the
    // scheduled paint small. stale_ is left alone, since rendering the area would wipe out what
    // was just drawn.
    touched &= allowed.boundingRect();
    if (!touched.isEmpty()) {
        update(touched);
    }
}

GraphicControl* Container::graphicControlAt(QPoint point) const
{
    const auto topmost =
        std::find_if(controls_.rbegin(), controls_.rend(), [point](const GraphicControl* control) {
            return control->isVisible() && control->bounds().contains(point);
        });
    return topmost != controls_.rend() ? *topmost : nullptr;
}

QImage Container::renderedImage()
{
    ensureImage();
    // A resize can leave areas in stale_ that now lie outside the widget, so they are cut off
    // here.
    renderStale(stale_ & rect());
    return image_.copy();
}

void Container::paintBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, color_.resolve());
}

void Container::ensureImage()
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = size() * ratio;
    if (!image_.isNull() && image_.size() == pixels && image_.devicePixelRatio() == ratio) {
        return;
    }
    QImage resized{pixels, QImage::Format_RGB32};
    resized.setDevicePixelRatio(ratio);
    // Only what the old picture cannot supply needs rendering. Growing from 100x50 to 120x50 at an
    // unchanged ratio copies the old pixels and leaves the 20x50 strip at x = 100 stale; a new
    // ratio makes everything stale.
    QRegion fresh{rect()};
    if (!image_.isNull() && image_.devicePixelRatio() == ratio) {
        QPainter painter{&resized};
        painter.drawImage(QPoint{0, 0}, image_);
        fresh -= QRect{QPoint{0, 0}, image_.deviceIndependentSize().toSize()};
    }
    image_ = std::move(resized);
    stale_ += fresh;
}

void Container::renderStale(const QRegion& region)
{
    if (region.isEmpty()) {
        return;
    }
    {
        QPainter painter{&image_};
        painter.setClipRegion(region);
        for (const QRect& rect : region) {
            paintBackground(painter, rect);
        }
        for (const GraphicControl* control : controls_) {
            const QRegion part = region & control->bounds();
            if (!control->isVisible() || part.isEmpty()) {
                continue;
            }
            painter.save();
            // The clip is in container coordinates, so it has to be set before the translation
            // that puts the control's own top left corner at (0, 0).
            painter.setClipRegion(part);
            painter.translate(control->bounds().topLeft());
            control->paint(painter);
            painter.restore();
        }
    }
    stale_ -= region;
}

void Container::paintEvent(QPaintEvent* event)
{
    ensureImage();
    // Stale parts outside the event's region stay in stale_ for a later paint. Exposed parts that
    // are not stale are just copied, which preserves lines drawn straight onto the picture.
    renderStale(event->region() & stale_);
    QPainter painter{this};
    const qreal ratio = image_.devicePixelRatio();
    for (const QRect& rect : event->region()) {
        // The source rectangle counts image pixels: at a ratio of 2, a 20x10 area at (10, 5) is
        // read from 40x20 pixels at (20, 10).
        const QRectF source{rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio};
        painter.drawImage(QRectF{rect}, image_, source);
    }
}

void Container::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ensureImage();
}

void Container::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // The picture still holds pixels made with the old palette, font or style, so a plain
        // update() would only copy them again.
        invalidateRect(rect());
        break;
    default:
        break;
    }
}

void Container::updateCursor(const GraphicControl* control)
{
    if (control != nullptr && control->cursor() != Qt::ArrowCursor) {
        setCursor(control->cursor());
    } else {
        unsetCursor();
    }
}

void Container::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    GraphicControl* target = captured_;
    if (target == nullptr) {
        // Without the left button's capture, only moves over the container itself are its own:
        // not outside it, nor over a windowed child that another button's grab brought here.
        if (!rect().contains(point) || childAt(point) != nullptr) {
            return;
        }
        target = graphicControlAt(point);
        updateCursor(target);
    }
    if (target != nullptr && target->onMouseMove) {
        // Positions are relative to the control and, during a capture, can lie outside it: with
        // its corner at (40, 20), the point (35, 25) arrives as (-5, 5).
        target->onMouseMove(point - target->bounds().topLeft());
    }
}

void Container::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    GraphicControl* target = graphicControlAt(event->position().toPoint());
    captured_ = target;
    pressed_ = target;
}

void Container::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    GraphicControl* clicked = captured_ != nullptr && captured_ == pressed_ ? captured_ : nullptr;
    // The capture ends before onClick runs, so a handler that opens a dialog or removes controls
    // starts with no press pending.
    captured_ = nullptr;
    pressed_ = nullptr;
    updateCursor(graphicControlAt(point));
    if (clicked != nullptr && clicked->bounds().contains(point) && clicked->onClick) {
        clicked->onClick();
    }
}

void Container::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (event->added() && event->child()->isWidgetType()) {
        event->child()->installEventFilter(this);
    }
}

// A windowed child that moves, shrinks or hides uncovers a part of the container, which is
// then painted afresh.
bool Container::eventFilter(QObject* watched, QEvent* event)
{
    // The parent check passes over a child that has since moved to another parent but still
    // carries this filter. Events are only observed: the base class's answer is returned, so the
    // child still gets them.
    if (watched->parent() == this && watched->isWidgetType()) {
        const auto* child = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Move:
            invalidateRect({static_cast<QMoveEvent*>(event)->oldPos(), child->size()});
            break;
        case QEvent::Resize:
            invalidateRect({child->pos(), static_cast<QResizeEvent*>(event)->oldSize()});
            break;
        case QEvent::Hide:
            invalidateRect(child->geometry());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
