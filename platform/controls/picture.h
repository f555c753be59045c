#pragma once

#include "graphic_control.h"

#include <QImage>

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

private:
    void prepareShown();

    QImage canvas_;
    QImage shown_;
    bool transparent_ = false;
};

// `image` with every pixel of the colour of its bottom-left pixel made transparent.
QImage WithBottomLeftTransparent(const QImage& image);

}  // namespace platform
