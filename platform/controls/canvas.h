#pragma once

#include "platform/painting/color.h"

#include <QPoint>

namespace platform {

class PaintBox;

// The drawing surface of a paint box: a pen with a colour and a position that last for the
// whole run, whatever repaints happen in between. Lines go onto the container's
// picture, clipped to the paint box, and are gone at the next repaint of the part they cross.
class Canvas {
public:
    explicit Canvas(PaintBox& owner) : owner_{owner} {}

    [[nodiscard]] Color penColor() const { return penColor_; }
    void setPenColor(Color color) { penColor_ = color; }

    [[nodiscard]] QPoint penPos() const { return penPos_; }
    void moveTo(int x, int y) { penPos_ = {x, y}; }

    // A solid one-pixel line in the pen colour from the pen's position up to, not including,
    // the end point, where the pen then rests (the next line starts on that pixel).
    void lineTo(int x, int y);

private:
    PaintBox& owner_;
    Color penColor_ = colors::clBlack;
    QPoint penPos_;
};

}  // namespace platform
