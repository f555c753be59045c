#include "shape.h"

#include <QImage>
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
// its corner falls within a device pixel, never on which whole device pixel it starts at: the
// shape is drawn once into a small picture of its own, which is then copied wherever it lands.
void Shape::paint(QPainter& painter) const
{
    const DeviceLook look = *deviceLook(painter.transform());
    if (look.picture == nullptr) {
        return;
    }
    // Its container sets the painter's transform afresh for whatever it paints next.
    painter.resetTransform();
    painter.drawImage(look.at, *look.picture);
}

std::optional<GraphicControl::DeviceLook> Shape::deviceLook(const QTransform& toDevice) const
{
    if (width() <= 0 || height() <= 0) {
        return DeviceLook{};
    }
    const QPoint wholeShift{static_cast<int>(std::floor(toDevice.dx())),
                            static_cast<int>(std::floor(toDevice.dy()))};
    const Look look{kind_,
                    QSize{width(), height()},
                    pen_.resolve(),
                    brush_ ? std::optional<QColor>{brush_->resolve()} : std::nullopt,
                    toDevice.m11(),
                    toDevice.m22(),
                    toDevice.dx() - wholeShift.x(),
                    toDevice.dy() - wholeShift.y()};
    const KeptLook& kept = keptLook(look);
    return DeviceLook{&kept.picture, wholeShift + kept.corner};
}

const Shape::KeptLook& Shape::keptLook(const Look& look) const
{
    for (const auto& [known, kept] : looks_) {
        if (known == look) {
            return kept;
        }
    }
    // A marker moving on a fractional scale meets a few corner fractions over and over; anything
    // more is a shape that changes, and its oldest look goes.
    constexpr std::size_t mostKept = 8;
    if (looks_.size() == mostKept) {
        looks_.erase(looks_.begin());
    }
    looks_.emplace_back(look, drawn(look));
    return looks_.back().second;
}

Shape::KeptLook Shape::drawn(const Look& look)
{
    // With a margin, the shape's corner at the same fraction of a device pixel.
    constexpr int margin = 2;
    const QSize pixels{static_cast<int>(std::ceil(look.scaleX * look.size.width())) + 2 * margin + 1,
                       static_cast<int>(std::ceil(look.scaleY * look.size.height())) + 2 * margin + 1};
    QImage picture{pixels, QImage::Format_ARGB32_Premultiplied};
    picture.fill(Qt::transparent);
    {
        QPainter painter{&picture};
        const QTransform toPicture{
            look.scaleX, 0, 0, look.scaleY, look.fractionX + margin, look.fractionY + margin};
        // As under the container: clipped to the device pixels the shape covers.
        const DeviceAxis across{toPicture.m11(), toPicture.dx(), look.size.width()};
        const DeviceAxis down{toPicture.m22(), toPicture.dy(), look.size.height()};
        painter.setClipRect(QRect{QPoint{across.first, down.first}, QPoint{across.last, down.last}});
        painter.setTransform(toPicture);
        paintShape(painter, look);
    }
    return {picture, QPoint{-margin, -margin}};
}

void Shape::paintShape(QPainter& painter, const Look& look)
{
    const Kind kind = look.kind;
    const int width = look.size.width();
    const int height = look.size.height();
    QPen pen{look.pen};
    pen.setWidth(0);
    painter.setPen(pen);
    painter.setBrush(look.brush ? QBrush{*look.brush} : QBrush{Qt::NoBrush});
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
