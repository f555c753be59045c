#include "kept_picture.h"

#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr int kBandRows = 32;

int BandOf(int row)
{
    return std::max(row, 0) / kBandRows;
}

}  // namespace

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
            grow(pixels.expandedTo(image_.size()));
        }
        fresh -= QRect{QPoint{0, 0}, grid_.size()};
    } else {
        image_ = QImage{pixels, QImage::Format_RGB32};
        // All of it is due to be repainted.
        unkept_ = QRegion{};
        unreached_ = QRegion{};
        filledBands_.clear();
    }
    grid_ = grid;
    stale_ += fresh;
    // Rows added below are not filled; columns added to filled rows are due to be repainted.
    filledBands_.resize(static_cast<std::size_t>(BandOf(grid.size().height() - 1)) + 1, false);
}

// Only the filled rows carry their pixels over: nothing reads a row before it is filled, and the
// rows left alone take no memory.
void KeptPicture::grow(const QSize& pixels)
{
    QImage grown{pixels, QImage::Format_RGB32};
    const auto lineBytes = static_cast<std::size_t>(image_.bytesPerLine());
    int copiedTo = -1;
    for (int band = 0; band < static_cast<int>(filledBands_.size()); ++band) {
        if (!isFilled(band)) {
            continue;
        }
        const QRect rows = grid_.pixels(bandRect(band)) & image_.rect();
        for (int y = std::max(rows.top(), copiedTo + 1); y <= rows.bottom(); ++y) {
            std::memcpy(grown.scanLine(y), image_.constScanLine(y), lineBytes);
            copiedTo = y;
        }
    }
    image_ = std::move(grown);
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
    renderRects(painter, due + fillBandsAcross(due));
    stale_ -= due;
    unreached_ -= due;
    unkept_ -= due;
}

bool KeptPicture::isFilled(int band) const
{
    return band < static_cast<int>(filledBands_.size()) && filledBands_[static_cast<std::size_t>(band)];
}

QRect KeptPicture::bandRect(int band) const
{
    return QRect{0, band * kBandRows, grid_.size().width(), kBandRows} & QRect{QPoint{0, 0}, grid_.size()};
}

bool KeptPicture::isFilledAcross(const QRect& rect) const
{
    for (int band = BandOf(rect.top()); band <= BandOf(rect.bottom()); ++band) {
        if (!isFilled(band)) {
            return false;
        }
    }
    return true;
}

bool KeptPicture::isFilledAcross(const QRegion& region) const
{
    return std::all_of(region.begin(), region.end(),
                       [this](const QRect& rect) { return isFilledAcross(rect); });
}

QRegion KeptPicture::unfilledIn(const QRegion& region) const
{
    QRegion unfilled;
    for (const QRect& rect : region) {
        for (int band = BandOf(rect.top()); band <= BandOf(rect.bottom()); ++band) {
            if (!isFilled(band)) {
                unfilled += rect & bandRect(band);
            }
        }
    }
    return unfilled;
}

QRegion KeptPicture::filledIn(const QRegion& region) const
{
    if (isFilledAcross(region)) {
        return region;
    }
    QRegion filled;
    for (const QRect& rect : region) {
        if (isFilledAcross(rect)) {
            filled += rect;
            continue;
        }
        for (int band = BandOf(rect.top()); band <= BandOf(rect.bottom()); ++band) {
            if (isFilled(band)) {
                filled += rect & bandRect(band);
            }
        }
    }
    return filled;
}

// The rows that `region` touches and that were never filled are filled whole, so that a part of
// them is never rendered twice, and are from then on filled.
QRegion KeptPicture::fillBandsAcross(const QRegion& region)
{
    QRegion bands;
    for (const QRect& rect : region) {
        for (int band = BandOf(rect.top()); band <= BandOf(rect.bottom()); ++band) {
            const auto index = static_cast<std::size_t>(band);
            if (index < filledBands_.size() && !filledBands_[index]) {
                filledBands_[index] = true;
                bands += bandRect(band);
            }
        }
    }
    return bands;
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
    if (!isFilledAcross(region)) {
        due += unfilledIn(region);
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
    // Rows never filled are out of date in the picture anyway.
    unkept_ += filledIn(shown);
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
    // What shows under the drawing goes into the picture first. Rows never filled are filled whole:
    // a picture shown on the screen by other means then never fills, nor takes memory for, rows
    // that no drawing reaches, and what it keeps out of date stays a few rectangles.
    QRegion under = fillBandsAcross(drawing.allowed);
    if (unkept_.intersects(drawing.allowed)) {
        const QRegion shownUnder = unkept_ & drawing.allowed;
        unkept_ -= shownUnder;
        under += shownUnder;
    }
    if (!under.isEmpty()) {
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
