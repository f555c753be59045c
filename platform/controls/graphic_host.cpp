#include "graphic_host.h"

#include "graphic_control.h"
#include "platform/painting/device_grid.h"

#include <QPainter>
#include <QWidget>

#include <algorithm>

namespace platform {

void GraphicHost::add(GraphicControl* control)
{
    controls_.push_back(control);
}

void GraphicHost::remove(GraphicControl* control)
{
    std::erase(controls_, control);
    if (captured_ == control) {
        captured_ = nullptr;
    }
    if (pressed_ == control) {
        pressed_ = nullptr;
    }
}

void GraphicHost::deleteAll()
{
    closing_ = true;
    while (!controls_.empty()) {
        delete controls_.back();
    }
}

GraphicControl* GraphicHost::controlAt(QPoint point) const
{
    const auto topmost =
        std::find_if(controls_.rbegin(), controls_.rend(), [point](const GraphicControl* control) {
            return control->isVisible() && control->bounds().contains(point);
        });
    return topmost != controls_.rend() ? *topmost : nullptr;
}

GraphicControl* GraphicHost::uncoveredControlAt(QPoint point) const
{
    return surface_.childAt(point) == nullptr ? controlAt(point) : nullptr;
}

// Each control gets the painter as the last one left it but for its transform and clip, which
// are set afresh: saving and restoring the painter's whole state around every control would cost
// more than the painting of most of them.
void GraphicHost::paint(QPainter& painter, const QRect& rect, const DeviceGrid& grid) const
{
    const QTransform toPicture = grid.toPicture();
    bool narrowed = false;
    for (const GraphicControl* control : controls_) {
        const QRect part = rect & control->bounds();
        if (!control->isVisible() || part.isEmpty()) {
            continue;
        }
        // A control that covers the whole rectangle needs no clip of its own. The clip is given
        // in device pixels; the transform is then set for the control whatever it was.
        if (part != rect || narrowed) {
            painter.resetTransform();
            painter.setClipRect(grid.pixels(part));
            narrowed = part != rect;
        }
        painter.setTransform(QTransform{toPicture}.translate(control->left(), control->top()));
        control->paint(painter);
    }
}

bool GraphicHost::addLooksIn(const QRect& rect, const DeviceGrid& grid, std::vector<PlacedLook>& looks) const
{
    const QTransform toPicture = grid.toPicture();
    for (const GraphicControl* control : controls_) {
        if (!control->isVisible() || !rect.intersects(control->bounds())) {
            continue;
        }
        const std::optional<GraphicControl::DeviceLook> look =
            control->deviceLook(QTransform{toPicture}.translate(control->left(), control->top()));
        if (!look) {
            return false;
        }
        if (look->picture != nullptr) {
            looks.push_back({look->picture, look->at, grid.pixels(rect & control->bounds())});
        }
    }
    return true;
}

// The surface's own cursor is that of the graphic control under the pointer. Its windowed
// children never show it (they carry a cursor of their own), and a surface inside another one
// sets the arrow rather than inheriting its parent's control cursor.
void GraphicHost::updateCursor(const GraphicControl* control)
{
    if (control != nullptr && control->cursor() != Qt::ArrowCursor) {
        surface_.setCursor(control->cursor());
    } else if (!surface_.isWindow()) {
        surface_.setCursor(Qt::ArrowCursor);
    } else {
        surface_.unsetCursor();
    }
}

// The pointer can come in without a move of its own over the surface, as when a button held
// elsewhere is released over it.
void GraphicHost::pointerEntered(QPoint point)
{
    if (captured_ == nullptr) {
        updateCursor(uncoveredControlAt(point));
    }
}

void GraphicHost::pointerMoved(QPoint point)
{
    GraphicControl* target = captured_;
    if (target == nullptr) {
        // Without the left button's capture, only moves over the surface itself are its own:
        // not outside it, nor over a windowed child that another button's grab brought here.
        if (!surface_.rect().contains(point)) {
            return;
        }
        if (surface_.childAt(point) != nullptr) {
            updateCursor(nullptr);
            return;
        }
        target = controlAt(point);
        updateCursor(target);
    }
    if (target != nullptr) {
        target->movePointer(point - target->bounds().topLeft());
    }
}

void GraphicHost::leftButtonPressed(QPoint point)
{
    captured_ = controlAt(point);
    pressed_ = captured_;
}

void GraphicHost::leftButtonReleased(QPoint point)
{
    GraphicControl* clicked = captured_ != nullptr && captured_ == pressed_ ? captured_ : nullptr;
    captured_ = nullptr;
    pressed_ = nullptr;
    updateCursor(uncoveredControlAt(point));
    if (clicked != nullptr && clicked->bounds().contains(point)) {
        clicked->click();
    }
}

void GraphicHost::leftButtonPressedAgain(QPoint point)
{
    captured_ = controlAt(point);
    pressed_ = nullptr;
}

}  // namespace platform
