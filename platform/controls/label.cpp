/*
 * Shows a caption on one line, or on several when it wraps, and fits its bounds to it. Fitting and
 * painting each work the lines out afresh from caption, font and width, so both have to measure
 * alike. For copying onto device pixels it keeps one picture with the values it was painted from,
 * and repaints it only when one of them differs.
 */
#include "label.h"

#include "container.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// Words join a line while it fits: at a width of 50, two words of 30 take two lines, and a word
// wider than 50 stays whole. Runs of spaces shrink to one. An empty text gives one empty line,
// which keeps the label a row high.
QStringList WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (line.isEmpty()) {
            line = word;
        } else if (const QString longer = line + QLatin1Char(' ') + word;
                   metrics.horizontalAdvance(longer) <= width) {
            line = longer;
        } else {
            lines.append(line);
            line = word;
        }
    }
    lines.append(line);
    return lines;
}

}  // namespace

Label::Label(Container* parent) : GraphicControl{parent}
{
    setAccessibleRole(QAccessible::StaticText);
}

void Label::setCaption(const QString& caption)
{
    if (caption == caption_) {
        return;
    }
    const QString old = std::exchange(caption_, caption);
    // The new caption can measure the same as the old, so the repaint does not rely on the bounds
    // changing.
    invalidate();
    adjustBounds();
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent update{this, 0, old, caption_};
        QAccessible::updateAccessibility(&update);
    }
    if (GraphicControl::accessibleName().isEmpty()) {
        tellAssistiveTechnology(QAccessible::NameChanged);
    }
}

QString Label::accessibleName() const
{
    const QString given = GraphicControl::accessibleName();
    return given.isEmpty() ? caption_ : given;
}

QStringList Label::lines() const
{
    if (!wordWrap_) {
        return {caption_};
    }
    return WrapAtSpaces(caption_, QFontMetrics{container()->font()}, width());
}

void Label::adjustBounds()
{
    const QFontMetrics metrics{container()->font()};
    const QStringList text = lines();
    int widest = 0;
    for (const QString& line : text) {
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    const int newHeight = static_cast<int>(text.size()) * metrics.height();
    // Keeps the right edge in place: left 10 and width 100 with a widest line of 60 give left 50,
    // and both end at 110.
    const int newLeft = alignment_ == Alignment::Right ? left() + width() - widest : left();
    setBounds({newLeft, top(), widest, newHeight});
}

void Label::paint(QPainter& painter) const
{
    if (!transparent_) {
        painter.fillRect(QRect{0, 0, width(), height()}, color_.resolve());
    }
    painter.setFont(container()->font());
    painter.setPen(colors::clWindowText.resolve());
    const QFontMetrics metrics{container()->font()};
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment_ == Alignment::Right) {
        horizontal = Qt::AlignRight;
    } else if (alignment_ == Alignment::Center) {
        horizontal = Qt::AlignHCenter;
    }
    int y = 0;
    for (const QString& line : lines()) {
        painter.drawText(QRect{0, y, width(), metrics.height()}, static_cast<int>(horizontal | Qt::AlignTop),
                         line);
        y += metrics.height();
    }
}

// The picture is painted as the container would paint the label, under the same scale and the
// same fraction of a device pixel, on its face: only whole device pixels move.
std::optional<GraphicControl::DeviceLook> Label::deviceLook(const QTransform& toDevice) const
{
    if (width() <= 0 || height() <= 0) {
        // A look without a picture lets the host go on to the next control, where nullopt would
        // have it paint instead.
        return DeviceLook{};
    }
    const std::optional<QColor> face = plainFaceBeneath();
    if (!face) {
        return std::nullopt;
    }
    const QPoint wholeShift = WholeDeviceShift(toDevice);
    // Only the fraction of the shift is compared: moved from 10.25 to 13.25, with whole shifts of
    // 10 and 13, the label keeps 0.25 and its picture.
    Look look{caption_,
              QSize{width(), height()},
              container()->font(),
              *face,
              color_.resolve(),
              colors::clWindowText.resolve(),
              alignment_,
              wordWrap_,
              transparent_,
              toDevice.m11(),
              toDevice.m22(),
              toDevice.dx() - wholeShift.x(),
              toDevice.dy() - wholeShift.y()};
    if (look_ != look) {
        lookPicture_ = paintedOnFace(look.face, toDevice);
        look_ = std::move(look);
    }
    return LookOnFace(lookPicture_, toDevice);
}

}  // namespace platform
