#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace platform {

// Straight access to the pixels of a 32-bit picture (RGB32 or premultiplied ARGB32), to fill
// rectangles and set pixels with opaque colours without a painter. Qt's painter writes the same
// values for opaque colours, so either can paint over the other.
class PixelBuffer {
public:
    // Whether the program writes pixels straight at all, rather than leaving every pixel to Qt's
    // painter; tests compare the two.
    static inline bool straightWritesAllowed = true;

    // Whether a picture is one whose pixels this can reach.
    [[nodiscard]] static bool fits(const QImage& picture)
    {
        return picture.format() == QImage::Format_RGB32 ||
               picture.format() == QImage::Format_ARGB32_Premultiplied;
    }

    explicit PixelBuffer(QImage& picture)
        : pixels_{reinterpret_cast<QRgb*>(picture.bits())},
          stride_{picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))}, rect_{picture.rect()}
    {
    }

    // For a picture a painter is painting on, whose pixels are its own already: they are then
    // reached without QImage making sure of it.
    struct AlreadyDetached {};
    PixelBuffer(QImage& picture, AlreadyDetached)
        : pixels_{reinterpret_cast<QRgb*>(const_cast<uchar*>(std::as_const(picture).constBits()))},
          stride_{picture.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb))}, rect_{picture.rect()}
    {
    }

    [[nodiscard]] QRect rect() const { return rect_; }

    // Copies the pixels of `rect` in `from`, a 32-bit picture, to `rect` moved by `shift`, where
    // that lies inside this picture.
    void copy(const QImage& from, const QRect& rect, QPoint shift)
    {
        const QRect target = rect.translated(shift) & rect_;
        if (target.isEmpty()) {
            return;
        }
        const auto rowBytes = static_cast<std::size_t>(target.width()) * sizeof(QRgb);
        for (int y = target.top(); y <= target.bottom(); ++y) {
            const auto* source = reinterpret_cast<const QRgb*>(from.constScanLine(y - shift.y()));
            std::memcpy(pixels_ + y * stride_ + target.left(), source + target.left() - shift.x(), rowBytes);
        }
    }

    // Fills the part of `rect` inside the picture.
    void fill(const QRect& rect, QRgb value) { fillInside(rect, rect_, value); }

    // Fills the part of `rect` inside `clip`, which lies inside the picture.
    void fillInside(const QRect& rect, const QRect& clip, QRgb value)
    {
        const int left = std::max(rect.left(), clip.left());
        const int right = std::min(rect.right(), clip.right());
        const int top = std::max(rect.top(), clip.top());
        const int bottom = std::min(rect.bottom(), clip.bottom());
        for (int y = top; y <= bottom && left <= right; ++y) {
            QRgb* row = pixels_ + y * stride_;
            std::fill(row + left, row + right + 1, value);
        }
    }

    // Sets the pixels of `rect`, inside the picture, row by row from `values`.
    void setRows(const QRect& rect, const std::vector<QRgb>& values)
    {
        const auto rowBytes = static_cast<std::size_t>(rect.width()) * sizeof(QRgb);
        for (int y = 0; y < rect.height(); ++y) {
            std::memcpy(pixels_ + (rect.top() + y) * stride_ + rect.left(),
                        values.data() + static_cast<std::ptrdiff_t>(y) * rect.width(), rowBytes);
        }
    }

    void set(QPoint point, QRgb value) { pixels_[point.y() * stride_ + point.x()] = value; }

private:
    QRgb* pixels_;
    qsizetype stride_;
    QRect rect_;
};

}  // namespace platform
