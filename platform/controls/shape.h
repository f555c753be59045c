#pragma once

#include "graphic_control.h"
#include "platform/painting/color.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>

#include <optional>
#include <utility>
#include <vector>

namespace platform {

// A rectangle or an ellipse with a one-pixel outline, filled with its brush unless the brush
// is clear. It keeps the last few looks it was painted in as small pictures, so that a marker
// moving on its rail is a copy.
class Shape : public GraphicControl {
    Q_OBJECT

public:
    enum class Kind { Rectangle, Ellipse };

    explicit Shape(Container* parent);

    void setKind(Kind kind) { kind_ = kind; }
    void setPenColor(Color color) { pen_ = color; }
    // No brush: the container shows through inside the outline.
    void setBrush(std::optional<Color> brush) { brush_ = brush; }

    void paint(QPainter& painter) const override;
    [[nodiscard]] std::optional<DeviceLook> deviceLook(const QTransform& toDevice) const override;

private:
    // Everything the shape's device pixels depend on but which whole device pixel its corner
    // falls on.
    struct Look {
        Kind kind = Kind::Rectangle;
        QSize size;
        QColor pen;
        std::optional<QColor> brush;
        qreal scaleX = 1;
        qreal scaleY = 1;
        // Where the corner falls within its device pixel.
        qreal fractionX = 0;
        qreal fractionY = 0;
        bool operator==(const Look&) const = default;
    };
    // The shape drawn in a look on a clear picture, whose corner pixel lies at `corner` from the
    // device pixel where the shape's corner falls.
    struct KeptLook {
        QImage picture;
        QPoint corner;
    };

    [[nodiscard]] const KeptLook& keptLook(const Look& look) const;
    [[nodiscard]] static KeptLook drawn(const Look& look);
    static void paintShape(QPainter& painter, const Look& look);

    mutable std::vector<std::pair<Look, KeptLook>> looks_;
    Kind kind_ = Kind::Rectangle;
    Color pen_ = colors::clBlack;
    std::optional<Color> brush_ = colors::clWhite;
};

}  // namespace platform
