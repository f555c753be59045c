#pragma once

#include "canvas.h"
#include "graphic_control.h"

namespace platform {

// A drawing area with no picture of its own: it shows its container's background, and whatever
// its canvas draws until that part is repainted.
class PaintBox : public GraphicControl {
public:
    explicit PaintBox(Container* parent) : GraphicControl{parent}, canvas_{*this}
    {
        setAccessibleRole(QAccessible::Graphic);
    }

    [[nodiscard]] Canvas& canvas() { return canvas_; }

    void paint(QPainter& /*painter*/) const override {}
    bool paintPixels(PixelBuffer& /*picture*/, const QTransform& /*toDevice*/,
                     const QRect& /*deviceClip*/) const override
    {
        return true;
    }

private:
    Canvas canvas_;
};

}  // namespace platform
