#include "kept_picture.h"

#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <utility>

namespace platform {

void KeptPicture::layOut(const DeviceGrid& grid)
{
    if (!image_.isNull() && grid == grid_) {
        return;
    }
    drawWaiting();
    const QSize pixels = grid.pixelSize().expandedTo({1, 1});
    QRegion fresh{QRect{QPoint{0, 0}, grid.size()}};
    if (!image_.isNull() && grid.toPicture() == grid_.toPicture()) {
        // On the same grid the image only grows: shrunk, it keeps its pixels beyond the new size
        // unused, so that a window resized back and forth copies no picture at each step.
        if (pixels.width() > image_.width() || pixels.height() > image_.height()) {
            image_ = image_.copy(QRect{QPoint{0, 0}, pixels.expandedTo(image_.size())});
        }
        fresh -= QRect{QPoint{0, 0}, grid_.size()};
    } else {
        image_ = QImage{pixels, QImage::Format_RGB32};
        // All of it is due to be repainted.
        unkept_ = QRegion{};
        unreached_ = QRegion{};
        rendered_ = false;
    }
    grid_ = grid;
    stale_ += fresh;
}

void KeptPicture::renderStale(const QRegion& region)
{
    if (!pending_ && outOfDateIn(region).isEmpty()) {
        return;
    }
    QPainter painter{&image_};
    drawPending(painter);
    const QRegion due = outOfDateIn(region);
    if (due.isEmpty()) {
        return;
    }
    renderRects(painter, due);
    rendered_ = true;
    stale_ -= due;
    unreached_ -= due;
    unkept_ -= due;
}

void KeptPicture::drawWaiting()
{
    if (pending_) {
        QPainter painter{&image_};
        drawPending(painter);
    }
}

// A part shown before is mostly marked for repainting again, as a control that moves leaves its
// place: only the rectangles of `region` that the part due does not cover are looked for in it.
QRegion KeptPicture::outOfDateIn(const QRegion& region) const
{
    QRegion due = region & stale_;
    for (const QRegion* other : {&unreached_, &unkept_}) {
        if (!other->intersects(region)) {
            continue;
        }
        for (const QRect& rect : region) {
            if (other->intersects(rect) && std::none_of(due.begin(), due.end(), [&rect](const QRect& part) {
                    return part.contains(rect);
                })) {
                due += *other & rect;
            }
        }
    }
    return due;
}

// What the paint did not reach stays due, apart: a paint seldom reaches it, and the next ones then
// take the few rectangles marked since from a region of their own.
void KeptPicture::markShownElsewhere(const QRegion& shown)
{
    stale_ -= shown;
    if (!stale_.isEmpty()) {
        unreached_ += stale_;
        stale_ = QRegion{};
    }
    if (unreached_.intersects(shown)) {
        unreached_ -= shown;
    }
    unkept_ += shown;
}

// Each rectangle is rendered under a rectangular clip of its own: the painter then cuts every
// outline down to the rectangle before drawing it, where a clip region with many rectangles would
// have it walk the whole outline.
void KeptPicture::renderRects(QPainter& painter, const QRegion& region)
{
    const QTransform toPicture = grid_.toPicture();
    for (const QRect& rect : region) {
        painter.resetTransform();
        painter.setClipRect(grid_.pixels(rect));
        painter.setTransform(toPicture);
        render_(painter, rect);
    }
}

void KeptPicture::drawLater(QRegion allowed, bool staysInside, const QRect& kept,
                            std::function<void(QPainter&)> draw)
{
    drawWaiting();
    pending_ = Drawing{std::move(allowed), staysInside, kept, std::move(draw)};
}

void KeptPicture::drawPending(QPainter& painter)
{
    if (!pending_) {
        return;
    }
    const Drawing drawing = std::move(*pending_);
    pending_.reset();
    // What shows under the drawing goes into the picture first.
    if (unkept_.intersects(drawing.allowed)) {
        const QRegion under = unkept_ & drawing.allowed;
        unkept_ -= under;
        renderRects(painter, under);
        painter.resetTransform();
    }
    // The kept pixels are put back afterwards rather than cut out of the clip: a clip with a hole
    // would make the painter clip every span of the drawing. They are a few device pixels, read
    // and written in place, as the picture is always 32-bit RGB.
    const QRect keptPixels = grid_.pixels(drawing.kept) & image_.rect();
    QVarLengthArray<QRgb, 16> keptColors;
    for (int y = keptPixels.top(); y <= keptPixels.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        keptColors.append(line + keptPixels.left(), keptPixels.width());
    }
    if (drawing.staysInside) {
        painter.setClipping(false);
    } else if (drawing.allowed.rectCount() == 1) {
        painter.setClipRect(grid_.pixels(drawing.allowed.boundingRect()));
    } else {
        painter.setClipRegion(grid_.pixels(drawing.allowed));
    }
    painter.setTransform(grid_.toPicture());
    drawing.draw(painter);
    const QRgb* kept = keptColors.constData();
    for (int y = keptPixels.top(); y <= keptPixels.bottom(); ++y, kept += keptPixels.width()) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        std::copy_n(kept, keptPixels.width(), line + keptPixels.left());
    }
}

}  // namespace platform
