#pragma once

#include "platform/painting/device_grid.h"

#include <QImage>
#include <QRegion>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace platform {

// What a windowed control shows, kept as one picture in device pixels, and the parts of it that
// are out of date. Its rectangles are in the control's own pixels, which its grid lays onto the
// picture's device pixels.
//
// A part out of date is either due to be repainted, or shown rightly on the screen by a paint
// that drew it there itself: the picture renders the latter only once something draws over it or
// copies it, while a drawing over the former is lost when it is repainted.
class KeptPicture {
public:
    // Renders a rectangle afresh: it is given a painter on the picture, which draws in the
    // control's own pixels clipped to the rectangle's device pixels, and that rectangle.
    using Render = std::function<void(QPainter&, const QRect&)>;

    explicit KeptPicture(Render render) : render_{std::move(render)} {}

    // The image can be larger than the grid's pixels (see layOut); only those show.
    [[nodiscard]] const QImage& image() const { return image_; }
    [[nodiscard]] QRect pixelRect() const { return {QPoint{0, 0}, grid_.pixelSize().expandedTo({1, 1})}; }
    [[nodiscard]] const DeviceGrid& grid() const { return grid_; }

    // Lays the picture out on `grid`. On the same device pixel grid, a picture that changed its
    // size keeps its pixels where it still shows; everything else is then out of date.
    void layOut(const DeviceGrid& grid);

    void markStale(const QRegion& region) { stale_ += region; }
    // A rectangle is added without a region of its own: Qt then appends it where it can.
    void markStale(const QRect& rect) { stale_ += rect; }

    // Brings the part of `region` that is out of date up to date, after the drawing that waits.
    void renderStale(const QRegion& region);

    // Does the drawing that waits, if any.
    void drawWaiting();
    // The part of `region` that the picture does not hold up to date, after the drawing that
    // waits: what a paint of `region` has to render itself where it does not copy the picture.
    [[nodiscard]] QRegion outOfDateIn(const QRegion& region) const;
    // Counts `shown`, a part that outOfDateIn gave, as painted on the screen by other means.
    void markShownElsewhere(const QRegion& shown);

    // Draws on the picture with `draw`, in the control's own pixels, clipped to `allowed` unless
    // the drawing stays inside it anyway (`staysInside`); the pixels of `kept` stay as they were.
    // The drawing waits for the painter that next brings the picture up to date, which it spares
    // starting a painter of its own; meanwhile nothing else draws on the picture, and a second
    // drawing has the first done first.
    void drawLater(QRegion allowed, bool staysInside, const QRect& kept, std::function<void(QPainter&)> draw);

private:
    struct Drawing {
        QRegion allowed;
        bool staysInside = false;
        QRect kept;
        std::function<void(QPainter&)> draw;
    };
    void grow(const QSize& pixels);
    void drawPending(QPainter& painter);
    void renderRects(QPainter& painter, const QRegion& region);
    [[nodiscard]] bool isFilled(int band) const;
    [[nodiscard]] QRect bandRect(int band) const;
    [[nodiscard]] bool isFilledAcross(const QRect& rect) const;
    [[nodiscard]] bool isFilledAcross(const QRegion& region) const;
    [[nodiscard]] QRegion unfilledIn(const QRegion& region) const;
    [[nodiscard]] QRegion filledIn(const QRegion& region) const;
    QRegion fillBandsAcross(const QRegion& region);

    Render render_;
    QImage image_;
    DeviceGrid grid_;
    // Due to be repainted: marked since the last paint that painted the picture's parts itself,
    // and what that paint did not reach, such as the parts under windowed children.
    QRegion stale_;
    QRegion unreached_;
    // Shown rightly on the screen, out of date in the picture.
    QRegion unkept_;
    // The picture is filled in bands of rows, each the first time something is rendered in it.
    std::vector<bool> filledBands_;
    std::optional<Drawing> pending_;
};

}  // namespace platform
