#pragma once

#include "color.h"
#include "graphic_control.h"

#include <optional>

namespace platform {

// A rectangle or an ellipse with a one-pixel outline, filled with its brush unless the brush
// is clear.
class Shape : public GraphicControl {
public:
    enum class Kind { Rectangle, Ellipse };

    explicit Shape(Container* parent);

    void setKind(Kind kind) { kind_ = kind; }
    void setPenColor(Color color) { pen_ = color; }
    // No brush: the container shows through inside the outline.
    void setBrush(std::optional<Color> brush) { brush_ = brush; }

    void paint(QPainter& painter) const override;

private:
    Kind kind_ = Kind::Rectangle;
    Color pen_ = colors::clBlack;
    std::optional<Color> brush_ = colors::clWhite;
};

}  // namespace platform
