#include "shape.h"

#include "platform/painting/pixel_buffer.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// One axis of the painter's mapping from the control's pixels onto the device pixels of its
// container's picture, where the control covers the device pixels `first` to `last`.
struct DeviceAxis {
    qreal scale = 1;
    qreal offset = 0;
    int first = 0;
    int last = 0;

    DeviceAxis(qreal scale, qreal offset, int length)
        : scale{scale}, offset{offset}, first{qRound(offset)}, last{qRound(offset + scale * length) - 1}
    {
    }

    // Where a one-pixel line drawn at `position` lands on the device: the device pixel its
    // mapped coordinate falls in.
    [[nodiscard]] int devicePixelOf(qreal position) const
    {
        const qreal mapped = offset + scale * position;
        const qreal nearest = std::round(mapped);
        return static_cast<int>(std::floor(std::abs(mapped - nearest) < 1e-6 ? nearest : mapped));
    }

    [[nodiscard]] bool landsInside(int position) const
    {
        const int pixel = devicePixelOf(position);
        return pixel >= first && pixel <= last;
    }

    // The device pixel of the control nearest to where a line at `position` lands.
    [[nodiscard]] int keptInside(int position) const
    {
        return std::clamp(devicePixelOf(position), first, last);
    }

    // A position, in the control's pixels, whose line lands in the middle of that device pixel.
    [[nodiscard]] qreal positionKeptInside(int position) const
    {
        return landsInside(position) ? position : (keptInside(position) + 0.5 - offset) / scale;
    }
};

}  // namespace

Shape::Shape(Container* parent) : GraphicControl{parent}
{
}

// The pixels a shape covers depend only on its kind, its size, whether it has a brush and where
// its corner falls within a device pixel, never on its colours or on which whole device pixel it
// starts at: they are worked out once, by drawing the shape into a small picture of its own, and
// a stale rectangle then only gets the few pixel rectangles that cross it.
std::optional<Shape::Placed> Shape::placedAt(const QTransform& toDevice) const
{
    const QColor penColor = pen_.resolve();
    const std::optional<QColor> brushColor = brush_ ? std::optional<QColor>{brush_->resolve()} : std::nullopt;
    const bool plain = toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && toDevice.m22() > 0 &&
                       penColor.alpha() == 255 && (!brushColor || brushColor->alpha() == 255);
    if (!plain || width() <= 0 || height() <= 0) {
        return std::nullopt;
    }
    const QPoint wholeShift{static_cast<int>(std::floor(toDevice.dx())),
                            static_cast<int>(std::floor(toDevice.dy()))};
    const CoverageKey key{
        kind_,          brushColor.has_value(),         QSize{width(), height()},      toDevice.m11(),
        toDevice.m22(), toDevice.dx() - wholeShift.x(), toDevice.dy() - wholeShift.y()};
    return Placed{&coverageFor(key), wholeShift, penColor, brushColor};
}

void Shape::paint(QPainter& painter) const
{
    const QTransform toDevice = painter.transform();
    const auto* picture = painter.device() != nullptr && painter.device()->devType() == QInternal::Image
                              ? static_cast<const QImage*>(painter.device())
                              : nullptr;
    const bool plainPainting = picture != nullptr && PixelBuffer::fits(*picture) &&
                               !painter.testRenderHint(QPainter::Antialiasing) &&
                               painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                               painter.opacity() == 1;
    const std::optional<Placed> placed = plainPainting ? placedAt(toDevice) : std::nullopt;
    if (!placed) {
        paintDirectly(painter);
        return;
    }
    Coverage& coverage = *placed->coverage;
    const QPoint wholeShift = placed->wholeShift;
    painter.resetTransform();
    const QRect clip =
        painter.hasClipping()
            ? painter.clipBoundingRect().toAlignedRect()
            : QRect{QPoint{0, 0}, QSize{painter.device()->width(), painter.device()->height()}};
    const auto crossing = [&](const std::vector<QRect>& rects) {
        return std::count_if(rects.begin(), rects.end(),
                             [&](const QRect& rect) { return rect.translated(wholeShift).intersects(clip); });
    };
    const std::vector<QRect> none;
    const std::vector<QRect>& inside = placed->brush ? coverage.brush : none;
    // Past a few rectangles, one copy of a picture of the shape costs less than filling each.
    constexpr std::ptrdiff_t mostFilled = 4;
    if (crossing(coverage.pen) + crossing(inside) > mostFilled) {
        const QImage& shape = coverage.pictureIn(placed->pen, placed->brush);
        const QRect target = coverage.bounds.translated(wholeShift) & clip;
        painter.drawImage(target.topLeft(), shape,
                          target.translated(-coverage.bounds.topLeft() - wholeShift));
    } else {
        const auto fill = [&](const std::vector<QRect>& rects, const QColor& color) {
            for (const QRect& rect : rects) {
                const QRect part = rect.translated(wholeShift) & clip;
                if (!part.isEmpty()) {
                    painter.fillRect(part, color);
                }
            }
        };
        fill(inside, placed->brush.value_or(placed->pen));
        fill(coverage.pen, placed->pen);
    }
    painter.setTransform(toDevice);
}

// The same pixels as paint() sets, written straight: the inside first, then the outline.
bool Shape::paintPixels(PixelBuffer& picture, const QTransform& toDevice, const QRect& deviceClip) const
{
    const std::optional<Placed> placed = placedAt(toDevice);
    if (!placed) {
        return false;
    }
    const QRect clip = deviceClip & picture.rect();
    const QPoint shift = placed->wholeShift;
    if (clip.isEmpty() || !placed->coverage->bounds.translated(shift).intersects(clip)) {
        return true;
    }
    const auto fill = [&](const std::vector<QRect>& rects, const QColor& color) {
        const QRgb value = color.rgba();
        for (const QRect& rect : rects) {
            picture.fillInside(QRect{rect.topLeft() + shift, rect.size()}, clip, value);
        }
    };
    if (placed->brush) {
        fill(placed->coverage->brush, *placed->brush);
    }
    fill(placed->coverage->pen, placed->pen);
    return true;
}

Shape::Coverage& Shape::coverageFor(const CoverageKey& key) const
{
    for (auto& [known, coverage] : coverages_) {
        if (known == key) {
            return coverage;
        }
    }
    // A marker moving on a fractional scale meets a few corner fractions over and over; anything
    // more is a shape that changes size, and its oldest coverage goes.
    constexpr std::size_t kept = 16;
    if (coverages_.size() == kept) {
        coverages_.erase(coverages_.begin());
    }
    coverages_.emplace_back(key, coverageOf(key));
    return coverages_.back().second;
}

Shape::Coverage Shape::coverageOf(const CoverageKey& key)
{
    // Drawn with two colours of its own onto a clear picture with a margin, the shape's corner
    // at the same fraction of a device pixel.
    constexpr int margin = 2;
    const QSize pixels{static_cast<int>(std::ceil(key.scaleX * key.size.width())) + 2 * margin + 1,
                       static_cast<int>(std::ceil(key.scaleY * key.size.height())) + 2 * margin + 1};
    QImage picture{pixels, QImage::Format_ARGB32_Premultiplied};
    picture.fill(Qt::transparent);
    const QRgb penMark = qRgb(255, 0, 0);
    const QRgb brushMark = qRgb(0, 0, 255);
    {
        QPainter painter{&picture};
        const QTransform toPicture{
            key.scaleX, 0, 0, key.scaleY, key.fractionX + margin, key.fractionY + margin};
        // As under the container: clipped to the device pixels the shape covers.
        const DeviceAxis across{toPicture.m11(), toPicture.dx(), key.size.width()};
        const DeviceAxis down{toPicture.m22(), toPicture.dy(), key.size.height()};
        painter.setClipRect(QRect{QPoint{across.first, down.first}, QPoint{across.last, down.last}});
        painter.setTransform(toPicture);
        paintShape(painter, key.kind, key.size, QColor{penMark},
                   key.filled ? std::optional<QColor>{QColor{brushMark}} : std::nullopt);
    }
    // Each row's runs of a colour; a row whose runs are those of the row above lengthens them.
    Coverage coverage;
    const auto collect = [&](QRgb mark, std::vector<QRect>& rects) {
        std::size_t open = rects.size();  // The rects the row above ended with.
        for (int y = 0; y < picture.height(); ++y) {
            std::vector<QRect> runs;
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); ++x) {
                if (row[x] != mark) {
                    continue;
                }
                const int first = x;
                while (x + 1 < picture.width() && row[x + 1] == mark) {
                    ++x;
                }
                runs.emplace_back(first - margin, y - margin, x - first + 1, 1);
            }
            const bool sameAsAbove =
                !runs.empty() && rects.size() - open == runs.size() &&
                std::equal(runs.begin(), runs.end(), rects.begin() + static_cast<std::ptrdiff_t>(open),
                           [](const QRect& run, const QRect& above) {
                               return run.left() == above.left() && run.right() == above.right() &&
                                      run.top() == above.bottom() + 1;
                           });
            if (sameAsAbove) {
                for (auto it = rects.begin() + static_cast<std::ptrdiff_t>(open); it != rects.end(); ++it) {
                    it->setBottom(it->bottom() + 1);
                }
            } else {
                open = rects.size();
                rects.insert(rects.end(), runs.begin(), runs.end());
            }
        }
    };
    collect(penMark, coverage.pen);
    collect(brushMark, coverage.brush);
    for (const auto* rects : {&coverage.pen, &coverage.brush}) {
        for (const QRect& rect : *rects) {
            coverage.bounds |= rect;
        }
    }
    return coverage;
}

const QImage& Shape::Coverage::pictureIn(const QColor& penColor, const std::optional<QColor>& brushColor)
{
    if (picture.isNull() || penColor != pictureColors.first || brushColor != pictureColors.second) {
        picture = QImage{bounds.size(), QImage::Format_ARGB32_Premultiplied};
        picture.fill(Qt::transparent);
        QPainter painter{&picture};
        painter.translate(-bounds.topLeft());
        if (brushColor) {
            for (const QRect& rect : brush) {
                painter.fillRect(rect, *brushColor);
            }
        }
        for (const QRect& rect : pen) {
            painter.fillRect(rect, penColor);
        }
        pictureColors = {penColor, brushColor};
    }
    return picture;
}

void Shape::paintDirectly(QPainter& painter) const
{
    paintShape(painter, kind_, QSize{width(), height()}, pen_.resolve(),
               brush_ ? std::optional<QColor>{brush_->resolve()} : std::nullopt);
}

void Shape::paintShape(QPainter& painter, Kind kind, QSize size, const QColor& penColor,
                       const std::optional<QColor>& brushColor)
{
    const int width = size.width();
    const int height = size.height();
    QPen pen{penColor};
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setBrush(brushColor ? QBrush{*brushColor} : QBrush{Qt::NoBrush});
    // The outline runs along the outermost pixels of the control.
    const QRect outline{0, 0, width - 1, height - 1};
    const QTransform toDevice = painter.transform();
    const DeviceAxis across{toDevice.m11(), toDevice.dx(), width};
    const DeviceAxis down{toDevice.m22(), toDevice.dy(), height};
    if (across.last < across.first || down.last < down.first) {
        return;  // Too small to cover a device pixel of its own.
    }
    // On a fractional scale an edge that starts part way into a device pixel lands on the
    // neighbour's pixel, outside the control, and would be lost: each edge is then moved onto the
    // device pixel the control covers nearest to where it would have landed. A rectangle is then
    // drawn on the device pixels themselves; an ellipse keeps the scale, since Qt fills a flat
    // ellipse drawn unscaled beyond its rectangle and the clip.
    const bool edgesInside = across.landsInside(0) && across.landsInside(width - 1) && down.landsInside(0) &&
                             down.landsInside(height - 1);
    if (edgesInside) {
        if (kind == Kind::Rectangle) {
            painter.drawRect(outline);
        } else {
            painter.drawEllipse(outline);
        }
    } else if (kind == Kind::Rectangle) {
        const QPoint topLeft{across.keptInside(0), down.keptInside(0)};
        const QPoint bottomRight{across.keptInside(width - 1), down.keptInside(height - 1)};
        painter.setTransform(QTransform::fromTranslate(topLeft.x(), topLeft.y()));
        painter.drawRect(QRect{0, 0, bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y()});
        painter.setTransform(toDevice);
    } else {
        painter.drawEllipse(
            QRectF{QPointF{across.positionKeptInside(0), down.positionKeptInside(0)},
                   QPointF{across.positionKeptInside(width - 1), down.positionKeptInside(height - 1)}});
    }
}

}  // namespace platform
