#include "container.h"

#include "graphic_control.h"
#include "platform/painting/pixel_buffer.h"
#include "platform/painting/rect_area.h"

#include <QChildEvent>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QThreadPool>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// The part two rectangles share, empty where they share none, worked out inline: a repaint asks
// it of every control.
QRect Common(const QRect& first, const QRect& second)
{
    return QRect{QPoint{std::max(first.left(), second.left()), std::max(first.top(), second.top())},
                 QPoint{std::min(first.right(), second.right()), std::min(first.bottom(), second.bottom())}};
}

// Whether a region's rectangles, which never overlap, cover the whole of `rect`.
bool Covers(const QRegion& region, const QRect& rect)
{
    long long covered = 0;
    for (const QRect& part : region) {
        covered += AreaOf(Common(part, rect));
    }
    return covered == AreaOf(rect);
}

// The pixels the painter paints on, where they are a 32-bit picture laid out as the container's
// own: the painter has begun on it, so it is its own copy.
std::optional<PixelBuffer> PaintedPixels(QPainter& painter)
{
    QPaintDevice* device = painter.paintEngine() != nullptr ? painter.paintEngine()->paintDevice() : nullptr;
    if (!PixelBuffer::straightWritesAllowed || device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto& picture = *static_cast<QImage*>(device);
    if (!PixelBuffer::fits(picture)) {
        return std::nullopt;
    }
    return PixelBuffer{picture, PixelBuffer::AlreadyDetached{}};
}

}  // namespace

Container::Container(QWidget* parent) : QWidget{parent}, color_{colors::clBtnFace}
{
    // Every pixel comes from the image, so Qt need not clear anything first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Qt fills large gradients, such as the track bars' grooves, on its global thread pool; its
    // threads then leave as soon as the fill is done instead of idling for half a minute.
    QThreadPool::globalInstance()->setExpiryTimeout(0);
    setMouseTracking(true);
}

// The container owns its graphic controls, as a widget owns its children.
Container::~Container()
{
    destroying_ = true;
    for (QObject* child : children()) {
        child->removeEventFilter(this);
    }
    while (!controls_.empty()) {
        delete controls_.back();
    }
}

void Container::setColor(Color color)
{
    color_ = color;
    invalidateRect(rect());
}

void Container::addGraphicControl(GraphicControl* control)
{
    controls_.push_back(control);
}

void Container::removeGraphicControl(GraphicControl* control)
{
    std::erase(controls_, control);
    if (captured_ == control) {
        captured_ = nullptr;
    }
    if (pressed_ == control) {
        pressed_ = nullptr;
    }
    if (!destroying_ && control->isVisible()) {
        invalidateRect(control->bounds());
    }
}

void Container::invalidateRect(const QRect& rect)
{
    // Parts outside the container never get painted; keeping them would only grow the region.
    const QRect visible = rect & this->rect();
    if (visible.isEmpty()) {
        return;
    }
    staleRects_.push_back(visible);
    // A few are kept apart; past that they go into the region, which then stays small.
    constexpr std::size_t mostKeptApart = 8;
    if (staleRects_.size() > mostKeptApart) {
        foldStaleRects();
    }
    update(visible);
}

void Container::foldStaleRects()
{
    for (const QRect& rect : staleRects_) {
        stale_ += rect;
    }
    staleRects_.clear();
}

void Container::invalidateRegion(const QRegion& region)
{
    const QRegion visible = region & rect();
    if (visible.isEmpty()) {
        return;
    }
    stale_ += visible;
    update(visible);
}

QRegion Container::uncoveredByChildren(const QRect& rect) const
{
    QRegion region{rect};
    for (const QObject* child : children()) {
        if (!child->isWidgetType()) {
            continue;
        }
        const auto* widget = static_cast<const QWidget*>(child);
        if (widget->geometry().intersects(rect) && !widget->isWindow() && widget->isVisibleTo(this)) {
            region -= widget->geometry();
        }
    }
    return region;
}

QRegion Container::drawableIn(const QRect& clip) const
{
    const QRect inside = clip & rect();
    return inside.isEmpty() ? QRegion{} : uncoveredByChildren(inside);
}

void Container::drawOnImage(const QRect& clip, const QRect& kept, const std::function<QRect(QPainter&)>& draw)
{
    const QRegion allowed = drawableIn(clip);
    if (allowed.isEmpty()) {
        return;
    }
    ensureImage();
    // The kept pixels are put back afterwards rather than cut out of the clip: a clip with a hole
    // would make the painter clip every span of the drawing.
    const QRect keptPixels = grid_.pixels(kept) & image_.rect();
    const QImage keptImage = keptPixels.isEmpty() ? QImage{} : image_.copy(keptPixels);
    QRect touched;
    {
        QPainter painter{&image_};
        if (allowed.rectCount() == 1) {
            painter.setClipRect(grid_.pixels(allowed.boundingRect()));
        } else {
            painter.setClipRegion(grid_.pixels(allowed));
        }
        painter.setTransform(grid_.toPicture());
        touched = draw(painter);
    }
    const auto rowBytes = static_cast<std::size_t>(keptImage.width()) * sizeof(QRgb);
    for (int row = 0; row < keptImage.height(); ++row) {
        std::memcpy(image_.scanLine(keptPixels.top() + row) + keptPixels.left() * sizeof(QRgb),
                    keptImage.constScanLine(row), rowBytes);
    }
    touched &= allowed.boundingRect();
    if (!touched.isEmpty()) {
        update(touched);
    }
}

bool Container::setPixelsOnImage(const QRect& clip, const std::vector<QPoint>& pixels, QRgb value,
                                 const QRect& reach)
{
    ensureImage();
    if (grid_.ratio() != 1 || !PixelBuffer::straightWritesAllowed) {
        return false;
    }
    const QRegion allowed = drawableIn(clip);
    if (allowed.isEmpty()) {
        return true;
    }
    PixelBuffer picture{image_};
    const bool oneRect = allowed.rectCount() == 1;
    const QRect bounds = allowed.boundingRect();
    for (const QPoint& pixel : pixels) {
        if (oneRect ? bounds.contains(pixel) : allowed.contains(pixel)) {
            picture.set(pixel, value);
        }
    }
    const QRect touched = reach & bounds;
    if (!touched.isEmpty()) {
        update(touched);
    }
    return true;
}

GraphicControl* Container::graphicControlAt(QPoint point) const
{
    const auto topmost =
        std::find_if(controls_.rbegin(), controls_.rend(), [point](const GraphicControl* control) {
            return control->isVisible() && control->bounds().contains(point);
        });
    return topmost != controls_.rend() ? *topmost : nullptr;
}

QImage Container::renderedImage()
{
    ensureImage();
    foldStaleRects();
    renderStale(stale_ & rect());
    QImage copy = image_.copy();
    copy.setDevicePixelRatio(grid_.ratio());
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

void Container::setStraightPixelWrites(bool allowed)
{
    PixelBuffer::straightWritesAllowed = allowed;
}

// The picture is laid out for where the container lies in its window: on a fractional scale,
// moving it by a pixel can shift its device pixel grid.
DeviceGrid Container::currentGrid() const
{
    const QPoint origin = isWindow() ? QPoint{0, 0} : mapTo(window(), QPoint{0, 0});
    return {devicePixelRatioF(), origin, size()};
}

void Container::ensureImage()
{
    const DeviceGrid grid = currentGrid();
    if (!image_.isNull() && grid == grid_) {
        return;
    }
    QImage resized{grid.pixelSize().expandedTo({1, 1}), QImage::Format_RGB32};
    QRegion fresh{rect()};
    // On the same pixel grid, a container that changed its size keeps what its canvas drew
    // where it still shows.
    if (!image_.isNull() && grid.toPicture() == grid_.toPicture()) {
        const QRect kept = image_.rect() & resized.rect();
        const auto rowBytes = static_cast<std::size_t>(kept.width()) * sizeof(QRgb);
        for (int row = 0; row < kept.height(); ++row) {
            std::memcpy(resized.scanLine(row), image_.constScanLine(row), rowBytes);
        }
        fresh -= QRect{QPoint{0, 0}, grid_.size()};
    }
    image_ = std::move(resized);
    grid_ = grid;
    stale_ += fresh;
}

// Each rectangle of the region is rendered on its own. A plain background and the controls
// that can are written straight into the image; from the first control that cannot, a painter
// draws the rest of the rectangle, under a rectangular clip: it then cuts every outline down to
// the rectangle before drawing it, where a clip region with many rectangles would have it walk
// the whole outline, and the drawing stays on this thread. Both write the same pixels.
void Container::renderStale(const QRegion& region)
{
    if (region.isEmpty()) {
        return;
    }
    std::optional<QPainter> painter;
    for (const QRect& rect : region) {
        renderStaleRect(rect, painter);
    }
    stale_ -= region;
}

void Container::renderStaleRect(const QRect& rect, std::optional<QPainter>& painter)
{
    const QRect device = grid_.pixels(rect);
    const std::optional<QColor> plain = PixelBuffer::straightWritesAllowed ? plainBackground() : std::nullopt;
    const QTransform toPicture = grid_.toPicture();
    PixelBuffer pixels{image_};
    bool painting = false;
    const auto startPainting = [&] {
        if (!painter) {
            painter.emplace(&image_);
        }
        painter->resetTransform();
        painter->setClipRect(device);
        painter->setTransform(toPicture);
        painting = true;
    };
    if (plain) {
        pixels.fill(device, plain->rgba());
    } else {
        startPainting();
        paintBackground(*painter, rect);
    }
    for (const GraphicControl* control : controls_) {
        if (!control->isVisible()) {
            continue;
        }
        const QRect part = Common(rect, control->bounds());
        if (part.isEmpty()) {
            continue;
        }
        if (!painting) {
            QTransform toDevice = toPicture;
            toDevice.translate(control->bounds().left(), control->bounds().top());
            if (control->paintPixels(pixels, toDevice, part == rect ? device : grid_.pixels(part))) {
                continue;
            }
            startPainting();
        }
        painter->save();
        // A control that covers the whole rectangle needs no clip of its own.
        if (part != rect) {
            painter->resetTransform();
            painter->setClipRect(grid_.pixels(part));
            painter->setTransform(toPicture);
        }
        painter->translate(control->bounds().topLeft());
        control->paint(*painter);
        painter->restore();
    }
}

void Container::paintEvent(QPaintEvent* event)
{
    ensureImage();
    // A stale rectangle that the paint covers whole is rendered as it is, sparing the region
    // arithmetic; the rest of what is stale is rendered where the paint reaches it.
    const QRegion& painted = event->region();
    std::optional<QPainter> renderer;
    const auto covered = std::remove_if(staleRects_.begin(), staleRects_.end(), [&](const QRect& rect) {
        if (!Covers(painted, rect)) {
            return false;
        }
        renderStaleRect(rect, renderer);
        return true;
    });
    staleRects_.erase(covered, staleRects_.end());
    renderer.reset();
    foldStaleRects();
    if (!stale_.isEmpty()) {
        renderStale(painted & stale_);
    }
    if (copiedStraight(*event)) {
        return;
    }
    QPainter painter{this};
    // Where the container's corner lies on the paint device. Qt's painter does not scale by a
    // device pixel ratio below 1, so its device transform then stops at the window's pixels.
    const qreal targetRatio = painter.device()->devicePixelRatioF();
    const QTransform device = painter.deviceTransform();
    const QPointF corner = device.map(QPointF{0, 0}) * (targetRatio / std::max<qreal>(1, device.m11()));
    const QTransform pictureToDevice = grid_.pictureTo(targetRatio, corner);
    painter.setWorldTransform(pictureToDevice * device.inverted());
    // On the screen the picture lands on whole device pixels and is copied as it is; a grab at
    // another ratio gets it scaled.
    if (pictureToDevice.isScaling()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    const QRect picture = image_.rect();
    // Where the picture lands on whole device pixels, one for one, each rectangle is copied under
    // a clip of that rectangle alone: a plain blit, where under the clip region (the paint's
    // rectangles less the windowed children) Qt would copy line by line on its thread pool.
    const bool oneForOne = pictureToDevice.type() <= QTransform::TxTranslate && targetRatio == 1;
    const QPointF shift{pictureToDevice.dx(), pictureToDevice.dy()};
    const QPoint wholeShift = shift.toPoint();
    // On a picture of the same kind as ours, such as the window's backing store, the pixels are
    // copied straight, with none of the painter's clipping work: the paint's rectangles are
    // exactly what the painter's clip would let through.
    if (oneForOne && QPointF{wholeShift} == shift) {
        if (std::optional<PixelBuffer> target = PaintedPixels(painter)) {
            for (const QRect& rect : event->region()) {
                target->copy(image_, grid_.pixels(rect) & picture, wholeShift);
            }
            return;
        }
    }
    for (const QRect& rect : event->region()) {
        const QRect source = grid_.pixels(rect).adjusted(-1, -1, 1, 1) & picture;
        if (oneForOne) {
            painter.setClipRect(grid_.pixels(rect));
        }
        painter.drawImage(source.topLeft(), image_, source);
    }
}

// Where Qt has the container paint into a 32-bit picture at one device pixel per pixel, such as
// the window's backing store, the painted rectangles are copied straight into it, with no painter
// at all: they are exactly what a painter's clip would let through.
bool Container::copiedStraight(const QPaintEvent& event)
{
    QPoint offset;
    QPaintDevice* device =
        PixelBuffer::straightWritesAllowed && grid_.ratio() == 1 && sharedPainter() == nullptr
            ? redirected(&offset)
            : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image || device->devicePixelRatioF() != 1) {
        return false;
    }
    auto& target = *static_cast<QImage*>(device);
    // Written without a painter, the picture must already be its own copy: making it so would
    // leave Qt's own picture behind.
    if (!PixelBuffer::fits(target) || !target.isDetached()) {
        return false;
    }
    PixelBuffer pixels{target, PixelBuffer::AlreadyDetached{}};
    for (const QRect& rect : event.region()) {
        pixels.copy(image_, rect & image_.rect(), -offset);
    }
    return true;
}

void Container::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ensureImage();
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

// The container's own cursor is that of the graphic control under the pointer. Its windowed
// children never show it (they carry a cursor of their own, see childEvent), and a container
// inside another one sets the arrow rather than inheriting its parent's control cursor.
void Container::updateCursor(const GraphicControl* control)
{
    if (control != nullptr && control->cursor() != Qt::ArrowCursor) {
        setCursor(control->cursor());
    } else if (!isWindow()) {
        setCursor(Qt::ArrowCursor);
    } else {
        unsetCursor();
    }
}

// The pointer can come in without a move of its own over the container, as when a button held
// elsewhere is released over it.
void Container::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    if (captured_ == nullptr) {
        const QPoint point = event->position().toPoint();
        updateCursor(childAt(point) == nullptr ? graphicControlAt(point) : nullptr);
    }
}

void Container::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    GraphicControl* target = captured_;
    if (target == nullptr) {
        // Without the left button's capture, only moves over the container itself are its own:
        // not outside it, nor over a windowed child that another button's grab brought here.
        if (!rect().contains(point)) {
            return;
        }
        if (childAt(point) != nullptr) {
            updateCursor(nullptr);
            return;
        }
        target = graphicControlAt(point);
        updateCursor(target);
    }
    if (target != nullptr && target->onMouseMove) {
        target->onMouseMove(point - target->bounds().topLeft());
    }
}

void Container::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    GraphicControl* target = graphicControlAt(event->position().toPoint());
    captured_ = target;
    pressed_ = target;
}

void Container::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint point = event->position().toPoint();
    GraphicControl* clicked = captured_ != nullptr && captured_ == pressed_ ? captured_ : nullptr;
    captured_ = nullptr;
    pressed_ = nullptr;
    updateCursor(childAt(point) == nullptr ? graphicControlAt(point) : nullptr);
    if (clicked != nullptr && clicked->bounds().contains(point) && clicked->onClick) {
        clicked->onClick();
    }
}

// The second press of a double click captures the pointer as a press does, but its release is
// no second click.
void Container::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        return;
    }
    captured_ = graphicControlAt(event->position().toPoint());
    pressed_ = nullptr;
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
