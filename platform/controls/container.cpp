#include "container.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

bool IsWhole(qreal value)
{
    return std::abs(value - std::round(value)) < 1e-9;
}

}  // namespace

Container::Container(QWidget* parent) : QWidget{parent}, color_{colors::clBtnFace}
{
    // Every pixel comes from the picture, so Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

// The container owns its graphic controls, as a widget owns its children.
Container::~Container()
{
    for (QObject* child : children()) {
        child->removeEventFilter(this);
    }
    host_.deleteAll();
}

void Container::setColor(Color color)
{
    color_ = color;
    invalidateRect(rect());
}

void Container::invalidateRect(const QRect& rect)
{
    // Parts outside the container never get painted; keeping them would only grow the region.
    const QRect visible = rect & this->rect();
    if (visible.isEmpty()) {
        return;
    }
    picture_.markStale(visible);
    update(visible);
}

void Container::invalidateRegion(const QRegion& region)
{
    const QRegion visible = region & rect();
    if (visible.isEmpty()) {
        return;
    }
    picture_.markStale(visible);
    update(visible);
}

QRegion Container::drawableIn(const QRect& clip) const
{
    const QRect inside = clip & rect();
    if (inside.isEmpty()) {
        return {};
    }
    QRegion region{inside};
    for (const QObject* child : children()) {
        if (!child->isWidgetType()) {
            continue;
        }
        const auto* widget = static_cast<const QWidget*>(child);
        if (widget->geometry().intersects(inside) && !widget->isWindow() && widget->isVisibleTo(this)) {
            region -= widget->geometry();
        }
    }
    return region;
}

void Container::drawOnImage(const QRect& clip, const QRect& kept, const QRect& reach,
                            std::function<void(QPainter&)> draw)
{
    QRegion allowed = drawableIn(clip);
    if (allowed.isEmpty()) {
        return;
    }
    layOutPicture();
    const QRect touched = reach & allowed.boundingRect();
    // A drawing whose whole reach may be drawn on needs no clip, on a whole scale: on a fractional
    // one the painter rounds its edges onto device pixels past those of the reach.
    const bool staysInside = IsWhole(picture_.grid().ratio()) && allowed.rectCount() == 1 &&
                             allowed.boundingRect().contains(reach);
    picture_.drawLater(std::move(allowed), staysInside, kept, std::move(draw));
    if (!touched.isEmpty()) {
        update(touched);
    }
}

QImage Container::renderedImage()
{
    layOutPicture();
    picture_.renderStale(rect());
    QImage copy = picture_.image().copy(picture_.pixelRect());
    copy.setDevicePixelRatio(picture_.grid().ratio());
    return copy;
}

void Container::paintBackground(QPainter& painter, const QRect& rect)
{
    painter.fillRect(rect, color_.resolve());
}

std::optional<QColor> Container::plainBackground() const
{
    const QColor color = color_.resolve();
    return color.alpha() == 255 ? std::optional<QColor>{color} : std::nullopt;
}

std::optional<QColor> Container::plainFaceUnder(const QRect& rect) const
{
    const QMargins edges = faceEdges();
    if (!edges.isNull() && !this->rect().marginsRemoved(edges).contains(rect)) {
        return std::nullopt;
    }
    return plainBackground();
}

// The picture is laid out for where the container lies in its window: on a fractional scale,
// moving it by a pixel can shift its device pixel grid.
void Container::layOutPicture()
{
    const QPoint origin = isWindow() ? QPoint{0, 0} : mapTo(window(), QPoint{0, 0});
    picture_.layOut({devicePixelRatioF(), origin, size()});
}

// A plain background fills the rectangle's device pixels whole, with no edge left to the
// rounding of a scaled fill.
void Container::renderPart(QPainter& painter, const QRect& rect)
{
    // The graphic controls get their transform set afresh, each its own.
    if (const std::optional<QColor> plain = plainBackground()) {
        painter.resetTransform();
        painter.fillRect(picture_.grid().pixels(rect), *plain);
    } else {
        paintBackground(painter, rect);
        painter.resetTransform();
    }
    paintFaceEdges(painter, rect, picture_.grid());
    host_.paint(painter, rect, picture_.grid());
}

void Container::paintEvent(QPaintEvent* event)
{
    layOutPicture();
    const QRegion& painted = event->region();
    QPainter painter{this};
    // Where the container's corner lies on the paint device. Qt's painter does not scale by a
    // device pixel ratio below 1, so its device transform then stops at the window's pixels.
    const qreal targetRatio = painter.device()->devicePixelRatioF();
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(QPointF{0, 0}) * (targetRatio / std::max<qreal>(1, device.m11()));
    const DeviceGrid& grid = picture_.grid();
    const QTransform pictureToDevice = grid.pictureTo(targetRatio, corner);
    painter.setWorldTransform(pictureToDevice * device.inverted());
    // On the screen the picture lands on whole device pixels and is copied as it is; a grab at
    // another ratio gets it scaled.
    if (pictureToDevice.isScaling()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    // Where the picture lands on whole device pixels, one for one, each rectangle is copied under
    // a clip of its own device pixels: the painter then blits it, where under the paint's clip
    // region (its rectangles less the windowed children) Qt would blend it span by span, which
    // on a scaled screen or a large paint costs far more than the clip. From a ratio of 1 up, the
    // grid rounds each rectangle's edges onto device pixels as Qt rounds the paint's region, so
    // the clip takes nothing from what the paint may draw; below 1 Qt's painter works in the
    // window's pixels, and the clip keeps the copy's margin for the paint's own clip to cut.
    const bool oneForOne = pictureToDevice.type() <= QTransform::TxTranslate &&
                           IsWhole(pictureToDevice.dx()) && IsWhole(pictureToDevice.dy());
    // From a ratio of 1 up each rectangle's own device pixels are copied, with no margin for a
    // clip to cut; a paint of a single rectangle is clipped to it already, as a rectangle.
    const bool exactCopy = oneForOne && targetRatio >= 1;
    const bool clipped = painted.rectCount() == 1;
    // There the parts out of date in the picture can be painted here instead, as they would be
    // rendered into the picture, which is spared rendering them only to have them copied: the
    // picture then holds only what drawings land on.
    const QRegion paintedHere = exactCopy ? paintOutOfDate(painter, painted) : QRegion{};
    if (paintedHere.isEmpty()) {
        picture_.renderStale(painted);
    }
    const QImage& image = picture_.image();
    const auto copy = [&](const QRect& rect) {
        const QRect pixels = grid.pixels(rect);
        const QRect source = (exactCopy ? pixels : pixels.adjusted(-1, -1, 1, 1)) & picture_.pixelRect();
        if (oneForOne && !clipped) {
            painter.setClipRect(source);
        }
        painter.drawImage(source.topLeft(), image, source);
    };
    // The paint's rectangles mostly lie either wholly inside what was painted here or outside it.
    for (const QRect& rect : painted) {
        if (!paintedHere.intersects(rect)) {
            copy(rect);
        } else if (std::none_of(paintedHere.begin(), paintedHere.end(),
                                [&rect](const QRect& here) { return here.contains(rect); })) {
            for (const QRect& part : QRegion{rect} - paintedHere) {
                copy(part);
            }
        }
    }
}

// A plain background is filled on the rectangle's device pixels and each control's picture copied
// onto those of its part of the rectangle, exactly as rendering the rectangle into the picture
// would have them, clip for clip.
QRegion Container::paintOutOfDate(QPainter& painter, const QRegion& painted)
{
    const std::optional<QColor> plain = plainBackground();
    if (!plain) {
        return {};
    }
    picture_.drawWaiting();
    QRegion due = picture_.outOfDateIn(painted);
    if (due.isEmpty()) {
        return {};
    }
    const DeviceGrid& grid = picture_.grid();
    looks_.clear();
    lookEnds_.clear();
    for (const QRect& rect : due) {
        if (!host_.addLooksIn(rect, grid, looks_)) {
            return {};
        }
        lookEnds_.push_back(looks_.size());
    }
    const bool clipped = painted.rectCount() == 1;
    std::size_t look = 0;
    std::size_t end = 0;
    for (const QRect& rect : due) {
        const QRect pixels = grid.pixels(rect);
        if (!clipped) {
            painter.setClipRect(pixels);
        }
        painter.fillRect(pixels, *plain);
        paintFaceEdges(painter, rect, grid);
        for (const std::size_t rectEnd = lookEnds_[end++]; look < rectEnd; ++look) {
            const GraphicHost::PlacedLook& placed = looks_[look];
            const QRect source = placed.pixels.translated(-placed.at) & placed.picture->rect();
            if (!source.isEmpty()) {
                painter.drawImage(source.topLeft() + placed.at, *placed.picture, source);
            }
        }
    }
    picture_.markShownElsewhere(due);
    return due;
}

void Container::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOutPicture();
}

void Container::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        invalidateRect(rect());
        break;
    default:
        break;
    }
}

void Container::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    host_.pointerEntered(event->position().toPoint());
}

void Container::mouseMoveEvent(QMouseEvent* event)
{
    host_.pointerMoved(event->position().toPoint());
}

void Container::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        host_.leftButtonPressed(event->position().toPoint());
    }
}

void Container::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        host_.leftButtonReleased(event->position().toPoint());
    }
}

void Container::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        host_.leftButtonPressedAgain(event->position().toPoint());
    }
}

void Container::childEvent(QChildEvent* event)
{
    QWidget::childEvent(event);
    if (!event->child()->isWidgetType()) {
        return;
    }
    if (event->added()) {
        event->child()->installEventFilter(this);
    }
    // A windowed child would otherwise inherit whatever control cursor the container shows at
    // the moment, such as the drawing area's crosshair over a button. Once it is polished, a
    // child that set no cursor of its own gets the arrow.
    if (event->polished()) {
        auto* child = static_cast<QWidget*>(event->child());
        if (!child->isWindow() && !child->testAttribute(Qt::WA_SetCursor)) {
            child->setCursor(Qt::ArrowCursor);
        }
    }
}

// A windowed child that moves, shrinks or hides uncovers a part of the container, which is
// then painted afresh.
bool Container::eventFilter(QObject* watched, QEvent* event)
{
    if (watched->parent() == this && watched->isWidgetType()) {
        const auto* child = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Move:
            invalidateRect({static_cast<QMoveEvent*>(event)->oldPos(), child->size()});
            break;
        case QEvent::Resize:
            invalidateRect({child->pos(), static_cast<QResizeEvent*>(event)->oldSize()});
            break;
        case QEvent::Hide:
            invalidateRect(child->geometry());
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace platform
