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
    bool paintPixels(PixelBuffer& picture, const QTransform& toDevice,
                     const QRect& deviceClip) const override;

private:
    // What decides which device pixels the shape covers.
    struct CoverageKey {
        Kind kind = Kind::Rectangle;
        bool filled = false;
        QSize size;
        qreal scaleX = 1;
        qreal scaleY = 1;
        // Where the corner falls within its device pixel.
        qreal fractionX = 0;
        qreal fractionY = 0;
        bool operator==(const CoverageKey&) const = default;
    };
    // The device pixels of the outline and of the inside, with the corner's device pixel at 0.
    struct Coverage {
        std::vector<QRect> pen;
        std::vector<QRect> brush;
        QRect bounds;
        // The shape in those colours, on a clear picture covering `bounds`.
        const QImage& pictureIn(const QColor& penColor, const std::optional<QColor>& brushColor);
        QImage picture;
        std::pair<QColor, std::optional<QColor>> pictureColors;
    };

    // The coverage of the shape where `toDevice` puts it, and the whole device pixels by which
    // it is shifted; none where its pixels cannot be worked out once for all (a transform that
    // is not a plain scale, colours that let the picture show through, an empty shape).
    struct Placed {
        Coverage* coverage = nullptr;
        QPoint wholeShift;
        QColor pen;
        std::optional<QColor> brush;
    };
    [[nodiscard]] std::optional<Placed> placedAt(const QTransform& toDevice) const;

    void paintDirectly(QPainter& painter) const;
    static void paintShape(QPainter& painter, Kind kind, QSize size, const QColor& penColor,
                           const std::optional<QColor>& brushColor);
    [[nodiscard]] Coverage& coverageFor(const CoverageKey& key) const;
    [[nodiscard]] static Coverage coverageOf(const CoverageKey& key);

    mutable std::vector<std::pair<CoverageKey, Coverage>> coverages_;
    Kind kind_ = Kind::Rectangle;
    Color pen_ = colors::clBlack;
    std::optional<Color> brush_ = colors::clWhite;
};

}  // namespace platform
