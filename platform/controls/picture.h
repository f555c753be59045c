#pragma once

#include "graphic_control.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <optional>

namespace platform {

// A picture with a canvas of its own, made at the control's size. When transparent, the pixels
// of the colour of its bottom-left pixel are not drawn and the container shows through.
class Picture : public GraphicControl {
    Q_OBJECT

public:
    explicit Picture(Container* parent);

    void setTransparent(bool transparent);
    [[nodiscard]] bool isTransparent() const { return transparent_; }

    // The picture's own canvas; it is created, white, at the control's size on first use.
    [[nodiscard]] QImage& canvas();
    // Shows the canvas again after drawing on it.
    void canvasChanged();

    void paint(QPainter& painter) const override;
    // On a plain face that no control beneath it crosses, the picture as painted there.
    [[nodiscard]] std::optional<DeviceLook> deviceLook(const QTransform& toDevice) const override;

private:
    // Everything the control's device pixels depend on, besides what it shows, but which whole
    // device pixel its corner falls on.
    struct Look {
        QSize size;
        QColor face;
        qreal scaleX = 1;
        qreal scaleY = 1;
        qreal fractionX = 0;
        qreal fractionY = 0;
        bool operator==(const Look&) const = default;
    };

    void prepareShown();

    QImage canvas_;
    QImage shown_;
    bool transparent_ = false;
    // The last look asked for, painted on the face, until the picture shown changes.
    mutable std::optional<Look> look_;
    mutable QImage lookPicture_;
};

// `image` with every pixel of the colour of its bottom-left pixel made transparent.
QImage WithBottomLeftTransparent(const QImage& image);

}  // namespace platform
