#pragma once

#include "canvas.h"
#include "graphic_control.h"

namespace platform {

// A drawing area with no picture of its own: it shows its container's background, and whatever
// its canvas draws until that part is repainted.
class PaintBox : public GraphicControl {
    Q_OBJECT

public:
    explicit PaintBox(Container* parent) : GraphicControl{parent}, canvas_{*this}
    {
        setAccessibleRole(QAccessible::Graphic);
    }

    [[nodiscard]] Canvas& canvas() { return canvas_; }

    void paint(QPainter& /*painter*/) const override {}
    [[nodiscard]] std::optional<DeviceLook> deviceLook(const QTransform& /*toDevice*/) const override
    {
        return DeviceLook{};
    }

private:
    Canvas canvas_;
};

}  // namespace platform
