#include "line_pixels.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

namespace platform {

namespace {

// A flight's segments are a few pixels long; longer lines are rare enough to leave to a painter.
constexpr int kLongestKept = 64;
constexpr int kMargin = 2;

std::vector<QPoint> DrawnPixels(QPoint end)
{
    // Drawn by the painter itself on a clear picture of its own, well inside it, so that no
    // clipping of the line changes which pixels it takes.
    const QPoint start{kMargin + std::max(0, -end.x()), kMargin + std::max(0, -end.y())};
    QImage picture{std::abs(end.x()) + 2 * kMargin + 1, std::abs(end.y()) + 2 * kMargin + 1,
                   QImage::Format_ARGB32_Premultiplied};
    picture.fill(Qt::transparent);
    {
        QPainter painter{&picture};
        QPen pen{Qt::black};
        pen.setWidth(1);
        pen.setCapStyle(Qt::SquareCap);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.drawLine(start, start + end);
    }
    std::vector<QPoint> pixels;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                pixels.emplace_back(QPoint{x, y} - start);
            }
        }
    }
    return pixels;
}

}  // namespace

const std::vector<QPoint>* LinePixels(QPoint end)
{
    if (std::abs(end.x()) > kLongestKept || std::abs(end.y()) > kLongestKept) {
        return nullptr;
    }
    static std::unordered_map<int, std::vector<QPoint>> known;
    const int key = (end.x() + kLongestKept) * (2 * kLongestKept + 1) + end.y() + kLongestKept;
    auto found = known.find(key);
    if (found == known.end()) {
        found = known.emplace(key, DrawnPixels(end)).first;
    }
    return &found->second;
}

}  // namespace platform
