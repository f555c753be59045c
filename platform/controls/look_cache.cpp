#include "look_cache.h"

#include "platform/painting/pixel_buffer.h"

#include <QFont>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace platform {

namespace {

// How many looks a control keeps: enabled and disabled, with and without the focus.
constexpr std::size_t kLooksKept = 4;

// Where the widget is painted now: a 32-bit picture such as the window's backing store, and the
// device pixels the widget covers on it, one for one.
struct PaintTarget {
    QImage* picture = nullptr;
    QRect pixels;
};

std::optional<PaintTarget> TargetOf(QWidget& widget)
{
    QPainter probe{&widget};
    QPaintDevice* device = probe.paintEngine() != nullptr ? probe.paintEngine()->paintDevice() : nullptr;
    if (device == nullptr || device->devType() != QInternal::Image) {
        return std::nullopt;
    }
    auto* picture = static_cast<QImage*>(device);
    const QTransform toDevice = probe.deviceTransform();
    const bool oneForOne = toDevice.type() <= QTransform::TxTranslate &&
                           toDevice.dx() == std::round(toDevice.dx()) &&
                           toDevice.dy() == std::round(toDevice.dy());
    const QRect pixels =
        widget.rect().translated(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
    if (!oneForOne || !PixelBuffer::fits(*picture) || !picture->rect().contains(pixels)) {
        return std::nullopt;
    }
    return PaintTarget{picture, pixels};
}

std::vector<QRgb> PixelsOf(const QImage& picture, const QRect& rect)
{
    std::vector<QRgb> pixels;
    pixels.reserve(static_cast<std::size_t>(rect.width()) * rect.height());
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + rect.left();
        pixels.insert(pixels.end(), row, row + rect.width());
    }
    return pixels;
}

// Whether the picture holds `pixels` in `rect`, row by row.
bool Holds(const QImage& picture, const QRect& rect, const std::vector<QRgb>& pixels)
{
    const auto rowBytes = static_cast<std::size_t>(rect.width()) * sizeof(QRgb);
    const QRgb* expected = pixels.data();
    for (int y = rect.top(); y <= rect.bottom(); ++y, expected += rect.width()) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y)) + rect.left();
        if (std::memcmp(row, expected, rowBytes) != 0) {
            return false;
        }
    }
    return true;
}

// The font's key, kept for the font last asked about: working it out costs more than the rest
// of a look's key.
const QByteArray& KeyOf(const QFont& font)
{
    static QFont known;
    static QByteArray key;
    if (key.isEmpty() || font != known || font.resolveMask() != known.resolveMask()) {
        known = font;
        key = font.key().toUtf8();
    }
    return key;
}

// Qt's own Fusion and Windows styles draw these controls from their style option alone. Other
// styles, such as a desktop's, may animate a control between two paints of the same option, so
// their looks are never kept.
bool DrawsFromTheOptionAlone(const QStyle* style)
{
    static const QStyle* known = nullptr;
    static bool alone = false;
    if (style != known) {
        known = style;
        const QString name = style != nullptr ? style->name() : QString{};
        alone = name.compare(u"fusion", Qt::CaseInsensitive) == 0 ||
                name.compare(u"windows", Qt::CaseInsensitive) == 0;
    }
    return alone;
}

template <typename Value> void Append(QByteArray& key, const Value& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof(value));
}

QByteArray CommonLookOf(const QWidget& widget, const QStyleOption& option)
{
    QByteArray key;
    Append(key, reinterpret_cast<quintptr>(widget.style()));
    Append(key, widget.devicePixelRatioF());
    Append(key, widget.logicalDpiY());
    Append(key, static_cast<int>(option.state));
    Append(key, static_cast<int>(option.direction));
    Append(key, option.rect);
    Append(key, option.palette.cacheKey());
    Append(key, static_cast<int>(option.palette.currentColorGroup()));
    key.append(KeyOf(widget.font()));
    key.append('\0');
    return key;
}

// What a style draws a button from, as a key: the option's state, geometry, palette, font,
// direction, text, icon and features, the style and the screen's scale.
QByteArray LookOf(const QWidget& widget, const QStyleOptionButton& option)
{
    QByteArray key = CommonLookOf(widget, option);
    Append(key, static_cast<int>(option.features));
    Append(key, option.icon.cacheKey());
    Append(key, option.iconSize);
    key.append(option.text.toUtf8());
    return key;
}

// The same for a group box: its title, alignment, colour, lines and check box besides.
QByteArray LookOf(const QWidget& widget, const QStyleOptionGroupBox& option)
{
    QByteArray key = CommonLookOf(widget, option);
    Append(key, static_cast<int>(option.features));
    Append(key, static_cast<int>(option.subControls));
    Append(key, static_cast<int>(option.activeSubControls));
    Append(key, static_cast<int>(option.textAlignment));
    Append(key, option.textColor.rgba());
    Append(key, option.lineWidth);
    Append(key, option.midLineWidth);
    key.append(option.text.toUtf8());
    return key;
}

}  // namespace

void LookCache::paint(QWidget& widget, const QPaintEvent& event, const QStyleOptionButton& option,
                      const std::function<void()>& paintAfresh)
{
    paintLook(
        widget, event, [&] { return LookOf(widget, option); }, paintAfresh);
}

void LookCache::paint(QWidget& widget, const QPaintEvent& event, const QStyleOptionGroupBox& option,
                      const std::function<void()>& paintAfresh)
{
    paintLook(
        widget, event, [&] { return LookOf(widget, option); }, paintAfresh);
}

void LookCache::paintLook(QWidget& widget, const QPaintEvent& event,
                          const std::function<QByteArray()>& lookOf, const std::function<void()>& paintAfresh)
{
    // Only a paint of the whole control can be kept or copied; the painter has begun on the
    // picture, so its pixels are its own.
    const bool keptOrCopied = PixelBuffer::straightWritesAllowed && DrawsFromTheOptionAlone(widget.style()) &&
                              event.region() == QRegion{widget.rect()};
    const std::optional<PaintTarget> target = keptOrCopied ? TargetOf(widget) : std::nullopt;
    if (!target) {
        paintAfresh();
        return;
    }
    const QImage& picture = *target->picture;
    const QByteArray look = lookOf();
    const auto known = std::find_if(looks_.begin(), looks_.end(), [&](const Look& kept) {
        return kept.look == look && Holds(picture, target->pixels, kept.under);
    });
    if (known != looks_.end()) {
        PixelBuffer{*target->picture, PixelBuffer::AlreadyDetached{}}.setRows(target->pixels, known->painted);
        std::rotate(looks_.begin(), known, known + 1);
        return;
    }
    std::vector<QRgb> under = PixelsOf(picture, target->pixels);
    paintAfresh();
    if (looks_.size() == kLooksKept) {
        looks_.pop_back();
    }
    looks_.insert(looks_.begin(), Look{look, std::move(under), PixelsOf(picture, target->pixels)});
}

}  // namespace platform
